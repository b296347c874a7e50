/*
 * Writes arrays and flags through ArrayPrefs, or raw values straight into an in-memory PrefStore,
 * then checks what is stored, what reads back and what is logged. Each row of cases() joins a
 * Write with its expectations in a Case, and one parameterised test runs them all. ArrayPrefs is
 * not handed a store, so the fixture installs its own before each test and removes it afterwards.
 * The log is shared as well: a marker line written before the row's work shows whether that work
 * logged anything.
 */
#include "progress/array_prefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/store/pref_store.h"
#include "progress/base64.h"

namespace brimwell {
namespace {

using Bytes = std::vector<uint8_t>;
using Ints = std::vector<int32_t>;

// What a case puts under its key before reading it back.
struct Write {
    // kArray and kFlag go through ArrayPrefs, while the raw kinds bypass it to plant values it
    // would not write itself. Only the field that belongs to the kind is used.
    enum Kind { kNothing, kArray, kFlag, kRawText, kRawInt };
    Kind kind = kNothing;
    Ints array;
    bool flag = false;
    std::string text;  // kRawText: stored as is
    int32_t number = 0;
};

Write nothing() {
    return {};
}
Write array(Ints values) {
    Write w;
    w.kind = Write::kArray;
    w.array = std::move(values);
    return w;
}
Write flag(bool value) {
    Write w;
    w.kind = Write::kFlag;
    w.flag = value;
    return w;
}
Write raw_text(std::string text) {
    Write w;
    w.kind = Write::kRawText;
    w.text = std::move(text);
    return w;
}
// Encodes the bytes properly, so a row built this way tests the layout of the bytes and not the
// Base64 decoding; raw_text is the way to plant text that does not decode.
Write raw_bytes(const Bytes& bytes) {
    return raw_text(base64_encode(bytes));
}
Write raw_int(int32_t number) {
    Write w;
    w.kind = Write::kRawInt;
    w.number = number;
    return w;
}

// One row: a write under a key, then what the store and the helper must show. Expectations
// left unset are not checked, except the log: no expected line means none may be written.
struct Case {
    Case(std::string name_, std::string key_, Write write_)
        : name(std::move(name_)), key(std::move(key_)), write(std::move(write_)) {}

    // Each setter stores its expectation and then, after the comma, yields the same Case, so that
    // calls can be chained in the table.
    Case& refused() { return write_result = false, *this; }
    Case& missing() { return has_key = false, *this; }
    Case& bytes(Bytes b) { return stored_bytes = std::move(b), *this; }
    Case& text_of(std::size_t size) { return text_size = size, *this; }
    Case& int_of(int32_t value) { return stored_int = value, *this; }
    Case& reads(Ints values) { return read = std::move(values), *this; }
    Case& flag_reads(bool value) { return read_flag = value, *this; }
    Case& logs(std::string part) { return log = std::move(part), *this; }
    Case& logs_exactly(std::string line) { return log_exact = true, logs(std::move(line)); }

    std::string name;
    std::string key;
    Write write;
    // Compared for kArray and kFlag only; a raw write has to succeed whatever this says.
    bool write_result = true;              // what set_int_array / set_flag return
    bool has_key = true;                   // after the write
    std::optional<Bytes> stored_bytes;     // the stored text, Base64-decoded
    std::optional<std::size_t> text_size;  // the stored text's length
    std::optional<int32_t> stored_int;
    std::optional<Ints> read;  // get_int_array
    // Not optional, so get_flag is checked for every row: a key that holds an array or damaged
    // text must read as false.
    bool read_flag = false;    // get_flag
    std::string log;           // "" = no log line; else a part of the line
    bool log_exact = false;    // the line is `log` and nothing more
};

// GoogleTest finds this overload by the argument's type and prints the row's name in messages
// instead of the object's bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

Ints default_mode_1_array() {
    Ints values(50, 0);
    values[0] = 1;
    return values;
}

// One leading tag byte and 50 elements of 4 bytes make 201. Elements are stored low byte first, so
// the first element's 1 is in bytes[1]. In Base64 that is 201 / 3 * 4 = 268 characters, the length
// the row expects.
Bytes default_mode_1_bytes() {
    Bytes bytes(201, 0);
    bytes[0] = 1;
    bytes[1] = 1;
    return bytes;
}

// After the tag byte 1, the remaining length must be a multiple of 4: six bytes leave 5 and count
// as corrupt, while the tag alone is a valid empty array and logs nothing. A missing key is also
// silent, unlike a key with empty text. For flags only a stored 1 is true, so 2 reads as false.
std::vector<Case> cases() {
    return {
        Case("pair_1_0", "key", array({1, 0}))
            .bytes({0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})
            .reads({1, 0}),
        Case("minus_one", "key", array({-1})).bytes({0x01, 0xff, 0xff, 0xff, 0xff}).reads({-1}),
        Case("two_five_eight", "key", array({258}))
            .bytes({0x01, 0x02, 0x01, 0x00, 0x00})
            .reads({258}),
        Case("default_mode_1_array", "key", array(default_mode_1_array()))
            .bytes(default_mode_1_bytes())
            .text_of(268)
            .reads(default_mode_1_array()),
        Case("empty_array_leaves_key_missing", "key3", array({}))
            .refused()
            .missing()
            .reads({})
            .logs("key3"),
        Case("never_written", "key4", nothing()).missing().reads({}),
        Case("six_bytes", "key2", raw_bytes({0x01, 0x01, 0x00, 0x00, 0x00, 0x00}))
            .reads({})
            .logs_exactly("Corrupt preference file for key2"),
        Case("empty_text", "key2", raw_text(""))
            .reads({})
            .logs_exactly("Corrupt preference file for key2"),
        Case("tag_2", "key2", raw_bytes({0x02, 0x01, 0x00, 0x00, 0x00})).reads({}).logs("key2"),
        Case("tag_only_is_an_array_of_none", "key2", raw_bytes({0x01})).reads({}),
        Case("not_base64", "key3", raw_text("AQEA*AAA")).reads({}).logs("key3"),
        Case("flag_true", "isPrivacyPolicy", flag(true)).int_of(1).flag_reads(true),
        Case("flag_false", "isPrivacyPolicy", flag(false)).int_of(0).flag_reads(false),
        Case("flag_stored_as_2", "isPrivacyPolicy", raw_int(2)).int_of(2).flag_reads(false),
        Case("missing_flag", "isPrivacyPolicy", nothing()).missing().flag_reads(false),
    };
}

class ArrayPrefsTest : public ::testing::Test {
  protected:
    // install gets a plain pointer and the fixture keeps ownership, so TearDown must take the
    // store out before the member is destroyed.
    void SetUp() override { prefs::install(store.get()); }
    void TearDown() override { prefs::install(nullptr); }

    // GoogleTest makes a new fixture for each test, so every row starts with an empty store and
    // rows can reuse keys.
    std::unique_ptr<PrefStore> store = PrefStore::open_in_memory();
};

class ArrayPrefsCase : public ArrayPrefsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ArrayPrefsCase, StoresAndReadsAsExpected) {
    const Case& c = GetParam();
    const std::string marker = "case " + c.name;
    // Must come before the write, so that a line logged by either the write or the reads below
    // replaces it as the last line.
    log::write(marker);

    switch (c.write.kind) {
        case Write::kNothing:
            break;
        case Write::kArray:
            EXPECT_EQ(ArrayPrefs::set_int_array(c.key, c.write.array), c.write_result);
            break;
        case Write::kFlag:
            EXPECT_EQ(ArrayPrefs::set_flag(c.key, c.write.flag), c.write_result);
            break;
        case Write::kRawText:
            ASSERT_TRUE(store->set_text(c.key, c.write.text));
            break;
        case Write::kRawInt:
            ASSERT_TRUE(store->set_int(c.key, c.write.number));
            break;
    }

    EXPECT_EQ(store->has_key(c.key), c.has_key);
    const std::string text = store->get_text(c.key);
    if (c.stored_bytes) {
        const auto decoded = base64_decode(text);
        // Stops here if the text does not decode, since the next line dereferences the optional.
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(*decoded, *c.stored_bytes);
    }
    if (c.text_size) {
        EXPECT_EQ(text.size(), *c.text_size);
    }
    if (c.stored_int) {
        EXPECT_EQ(store->get_int(c.key), *c.stored_int);
    }
    EXPECT_EQ(ArrayPrefs::get_flag(c.key), c.read_flag);
    if (c.read) {
        EXPECT_EQ(ArrayPrefs::get_int_array(c.key), *c.read);
    }

    // Read after all store access, so it covers the write and the reads; it shows only the newest
    // line if there were several.
    const std::string line = log::last_line();
    if (c.log.empty()) {
        EXPECT_EQ(line, marker) << "unexpected log line";
    } else if (c.log_exact) {
        EXPECT_EQ(line, c.log);
    } else {
        EXPECT_NE(line, marker) << "no log line";
        EXPECT_NE(line.find(c.log), std::string::npos) << line;
    }
}

// The row's name becomes part of the test's name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EdgeCases, ArrayPrefsCase, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& row) { return row.param.name; });

// Every element value, in every byte, comes back as it went in; and a reader sees the newest
// array, not one it read before.
TEST_F(ArrayPrefsTest, HundredElementArrayRoundTrips) {
    Ints values(100);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The multiplication is done unsigned, where overflow wraps; in int32_t it would be
        // undefined. The large factor spreads the values over all four bytes, and the extremes and
        // -1 are then set by hand.
        values[i] = static_cast<int32_t>(static_cast<uint32_t>(i) * 2654435761u);
    }
    values[1] = std::numeric_limits<int32_t>::min();
    values[2] = std::numeric_limits<int32_t>::max();
    values[3] = -1;

    ASSERT_TRUE(ArrayPrefs::set_int_array("key3", values));
    // 1 + 100 * 4 = 401 bytes, which need 134 groups of three with the last one padded, so 134 * 4
    // = 536 characters.
    EXPECT_EQ(store->get_text("key3").size(), 536u);
    EXPECT_EQ(ArrayPrefs::get_int_array("key3"), values);

    // Only the last element changes and the length stays the same, so a reader that kept the
    // earlier array would be caught by this one value.
    values[99] = 1;
    ASSERT_TRUE(ArrayPrefs::set_int_array("key3", values));
    EXPECT_EQ(ArrayPrefs::get_int_array("key3"), values);
}

}  // namespace
}  // namespace brimwell
