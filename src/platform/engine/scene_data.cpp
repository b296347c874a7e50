/*
 * Reads scenes and templates from JSON files and builds trees of game objects out of them. A
 * document is parsed once, checked for depth and cached; build_object then walks it, creating
 * objects and components and setting plain fields at once. References by path wait in a
 * BuildContext until the whole tree of their file stands, and resolve looks them up then.
 * Templates nest through the same recursion, with a stack of names to refuse cycles, and simple
 * ones are kept in a flat form that later builds replay without the JSON. Faults in the data
 * surface as DataError with the file and place.
 */
#include "platform/engine/scene_data.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace brimwell {

using nlohmann::json;

namespace {

// The keys an object entry may have. build_object refuses others, so a misspelled key is reported
// and not silently ignored; a new key must be added here as well as handled there.
const std::set<std::string> kObjectKeys = {"name",     "tag",    "active",     "position",
                                           "rotation", "scale",  "components", "children",
                                           "template", "survive"};

// A number too large for any field is read as a text that begins with this mark and goes on
// with the number as written, so that the field it was given to reports it (see read_json).
constexpr std::string_view kOverflowMark = "\x01number out of range: ";

bool is_overflow(const json& v) {
    // rfind with position 0 can match nowhere but at the start, which makes it a prefix test that
    // does not scan the whole text.
    return v.is_string() && v.get_ref<const std::string&>().rfind(kOverflowMark, 0) == 0;
}

std::string describe(const json& v) {
    // The mark is cut off so that the message shows the number as the file has it, such as 1e400.
    if (is_overflow(v)) return v.get<std::string>().substr(kOverflowMark.size());
    std::string s = v.dump();
    // Longer values are cut to 37 characters plus three dots, 40 in all, so that a large list or
    // object does not flood the message.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Accepts integers as well as fractions. The range test is made on the double, before narrowing:
// 1e39 is a fine double but exceeds the largest float, so it is refused here. An overflow mark is
// a string, so it must be tested before the check for a number, which would otherwise call it a
// wrong type.
float to_float(const json& v, const std::string& what) {
    if (is_overflow(v) || (v.is_number() && !std::isfinite(v.get<double>())) ||
        (v.is_number() && std::fabs(v.get<double>()) > std::numeric_limits<float>::max())) {
        throw DataError(what + ": " + describe(v) + " is out of the range of a 32-bit float");
    }
    if (!v.is_number()) throw DataError(what + ": expected a number, got " + describe(v));
    return v.get<float>();
}

// A list of two takes its z from default_z, which callers choose by meaning: 0 for a rotation, 1
// for a scale, the present z for a position.
Vec3 to_vec3(const json& v, const std::string& what, float default_z = 0) {
    if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
        return {to_float(v[0], what), to_float(v[1], what),
                v.size() == 3 ? to_float(v[2], what) : default_z};
    }
    throw DataError(what + ": expected [x, y] or [x, y, z], got " + describe(v));
}

// Returns -1 for a character that is no hex digit; to_color relies on that to refuse the text.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color to_color(const json& v, const std::string& what) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            // The loop reads one pair of digits per channel, 3 for "#rrggbb" and 4 for
            // "#rrggbbaa"; alpha keeps its 1 when it is not given. "#ff8000" gives ff = 255/255 =
            // 1, 80 = 128/255 or about 0.502, 00 = 0, and alpha 1.
            for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                const int hi = hex_digit(s[1 + 2 * i]), lo = hex_digit(s[2 + 2 * i]);
                if (hi < 0 || lo < 0) throw DataError(what + ": bad colour " + s);
                c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            return {c[0], c[1], c[2], c[3]};
        }
    }
    // Numbers in a list are taken as they are, neither divided by 255 nor clamped.
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        return {to_float(v[0], what), to_float(v[1], what), to_float(v[2], what),
                v.size() == 4 ? to_float(v[3], what) : 1.0f};
    }
    throw DataError(what +
                    ": expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]), got " +
                    describe(v));
}

// The parser holds a whole number without a minus as unsigned and a negative one as signed, so
// both forms need a branch. 3000000000 fails the first test and falls through to the error. A
// number written with a fraction, even 2.0, is held as a float and is refused too.
std::int32_t to_int(const json& v, const std::string& what) {
    // A value above 2^63 is held unsigned; read as signed it would wrap to a small number.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return static_cast<std::int32_t>(u);
        }
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= std::numeric_limits<std::int32_t>::min() &&
            i <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(i);
        }
    }
    throw DataError(what + ": expected a 32-bit integer, got " + describe(v));
}

std::string to_string(const json& v, const std::string& what) {
    if (!v.is_string()) throw DataError(what + ": expected a text, got " + describe(v));
    return v.get<std::string>();
}

// Builds the document while the parser reads it, and keeps where a parse error happened.
struct PositionedDom : nlohmann::detail::json_sax_dom_parser<json> {
    using nlohmann::detail::json_sax_dom_parser<json>::json_sax_dom_parser;
    // Both are filled in just before parse_error throws, so read_json can use them in its catch
    // block. The parser calls this parse_error and not the base's because it works on the static
    // type of the handler it is given.
    std::size_t error_at = 0;
    std::string error_token;
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        error_at = position;
        error_token = token;
        throw e;
    }
};

// Parses a data file. A number too large for a double (1e400) makes the parser give up with
// no word of where it was; such a number is replaced by a marked text and the text parsed
// again, so that the field it was given to names it as out of range.
json read_json(std::string text, const std::string& file) {
    // Each pass either returns the document, throws, or replaces one number and goes round again.
    // At most 64 numbers are replaced; one more makes the parser's own message come out. The
    // document and the handler are made anew each time because the failed parse left them half
    // filled.
    for (int replaced = 0;; ++replaced) {
        json doc;
        PositionedDom dom(doc, true);
        try {
            // The strict flag before the comment flag makes anything after the end of the document
            // an error.
            json::sax_parse(text, &dom, json::input_format_t::json, true,
                            /*ignore_comments=*/true);
            return doc;
        } catch (const json::out_of_range& e) {
            // The position is just past the number's token.
            const std::string& token = dom.error_token;
            // Error 406 is the parser's number overflow. The token must also stand in the text
            // right before the reported position, or the replacement would overwrite something
            // else; if any of this fails, the fault is reported as it came.
            const std::size_t end = std::min(dom.error_at, text.size());
            if (e.id != 406 || replaced >= 64 || token.empty() || end < token.size() ||
                text.compare(end - token.size(), token.size(), token) != 0) {
                throw DataError(file + ": " + e.what());
            }
            // dump adds the quotes and escapes the control character of the mark, so the result is
            // a valid JSON string in place of the number. For 1e400 the five characters give way
            // to a quoted text ending in 1e400.
            text.replace(end - token.size(), token.size(),
                         json(std::string(kOverflowMark) + token).dump());
        } catch (const json::exception& e) {
            // Must come after the out_of_range handler, whose type derives from this one. Plain
            // syntax errors land here.
            throw DataError(file + ": " + e.what());
        }
    }
}

// Deepest nesting of arrays and objects a data file may have. A level is far shallower; the
// bound keeps every later walk over the document (copies, messages) within the stack.
constexpr std::size_t kMaxJsonDepth = 4 * kMaxChildDepth + 64;

// Refuses a document nested deeper than kMaxJsonDepth, naming the file and where, without
// recursing itself.
void check_depth(const json& doc, const std::string& file) {
    // A container found on the walk. Nodes refer to their parents by index, since pointers into
    // `seen` would break when the vector grows.
    struct Node {
        const json* value;
        std::size_t depth;
        std::size_t parent;  // index into `seen`
        std::string key;
    };
    // The document itself is node 0 at depth 1, and its own parent. In a scene file the "objects"
    // list is at depth 2, its first object at 3, and that object's "children" list at 4.
    std::vector<Node> seen{{&doc, 1, 0, ""}};
    std::vector<std::size_t> todo{0};
    while (!todo.empty()) {
        const std::size_t at = todo.back();
        todo.pop_back();
        // A copy, not a reference: the push_back below may move the vector's elements while this
        // node is still in use.
        const Node node = seen[at];
        if (node.depth > kMaxJsonDepth) {
            std::vector<std::string> keys;
            // Climbs from the offending node to the document, so the keys come out innermost first
            // and are joined in reverse. Node 0 ends the climb and adds no key.
            for (std::size_t i = at; i != 0; i = seen[i].parent)
                keys.push_back(seen[i].key);
            std::string path;
            // Stops adding keys once the path has 120 characters, as a path this deep could be
            // very long.
            for (auto k = keys.rbegin(); k != keys.rend() && path.size() < 120; ++k)
                path += "/" + *k;
            throw DataError(file + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                            " levels of arrays and objects, at " + path + "...");
        }
        if (!node.value->is_structured()) continue;
        std::size_t index = 0;
        for (auto it = node.value->begin(); it != node.value->end(); ++it, ++index) {
            // Numbers, texts and the like cannot nest further, so they are never queued; memory
            // grows with the number of containers alone.
            if (!it->is_structured()) continue;
            seen.push_back({&*it, node.depth + 1, at,
                            node.value->is_object() ? it.key() : std::to_string(index)});
            todo.push_back(seen.size() - 1);
        }
    }
}

// Where the references of one file are looked up, and the ones still to resolve.
struct BuildContext {
    // Used as the start of error messages, not for opening the file.
    std::string file;
    std::vector<std::shared_ptr<GameObject>> roots;  // scene top level, or the template root
    bool template_root = false;
    struct Pending {
        // Shared ownership keeps the component alive until its reference has been resolved.
        std::shared_ptr<Component> component;
        const FieldInfo* field;
        std::vector<std::string> paths;
        // True when the field takes the whole list of objects; otherwise `paths` holds exactly one
        // path.
        bool list;
        // The place in the data, made while reading, since the JSON entry is no longer at hand
        // when the reference is resolved.
        std::string where;
    };
    std::vector<Pending> pending;
};

// A template with no children and no inner template, read once: building it again is making
// the object and its components, setting the values already read in the order the first build
// set them, and looking up its references (a pouring pipe builds one grain every few frames).
struct FlatTemplate {
    std::string name;
    // An unset optional means that the template does not give the key, and the new object keeps
    // its default.
    std::optional<std::string> tag;
    std::optional<bool> active, survive;
    std::optional<Vec3> position, rotation, scale;
    struct Part {
        // This and the field pointers below lead into the registry, so they hold as long as its
        // types and their field lists do not change.
        const TypeInfo* type;
        // Kept in the order in which set_fields meets the keys, so that setters which affect one
        // another run in the same order as in a full build.
        std::vector<std::pair<const FieldInfo*, FieldValue>> values;
        // References by path, looked up from the root once it is built.
        struct Reference {
            const FieldInfo* field;
            std::vector<std::string> paths;
            bool list;
            std::string where;
        };
        std::vector<Reference> references;
    };
    std::vector<Part> parts;
};

// Finds the object a path names, or null. The first segment may match at any depth below the
// roots, in depth-first order, and the rest is looked up from there. For a template, "" and "."
// mean its root, and a leading "./" is dropped.
GameObject* find_from(const std::vector<std::shared_ptr<GameObject>>& roots, bool template_root,
                      std::string_view path) {
    if (template_root) {
        if (path.empty() || path == ".") return roots.front().get();
        if (path.substr(0, 2) == "./") path.remove_prefix(2);
    }
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    std::function<GameObject*(GameObject&, bool)> visit = [&](GameObject& o,
                                                              bool is_root) -> GameObject* {
        // A template's root is not matched by its name, as the paths are relative to it; a scene's
        // top-level objects are.
        if (!(template_root && is_root) && o.name() == first) {
            GameObject* at = rest.empty() ? &o : o.find_path(rest);
            // A match on the first segment alone does not end the search. With two objects named
            // "Panel", "Panel/Button" finds the second one's button if the first has none.
            if (at != nullptr) return at;
        }
        for (const auto& c : o.children()) {
            if (GameObject* f = visit(*c, false)) return f;
        }
        return nullptr;
    };
    for (const auto& r : roots) {
        if (GameObject* f = visit(*r, true)) return f;
    }
    return nullptr;
}

}  // namespace

struct SceneData::Impl {
    // The registry is held by reference and must outlive this object, flat templates included.
    explicit Impl(const Registry& r) : registry(r) {}

    const Registry& registry;
    // Both caches hand out references to their documents. std::map leaves its elements in place on
    // insertion, so a template being walked stays valid while the templates inside it are loaded
    // into the same map.
    std::map<std::string, json, std::less<>> scenes;
    std::map<std::string, json, std::less<>> templates;
    // Filled after a template's first full build; a template that is not flat has no entry and
    // takes the full path each time.
    std::map<std::string, std::unique_ptr<FlatTemplate>, std::less<>> flat_templates;
    std::vector<std::string> building;  // templates being built, to refuse cycles
    std::size_t depth = 0;              // objects being built, one inside the other

    // Returns the parsed file dir/kind/name.json, from the cache if it was read before. Failures
    // are not cached, so a missing or faulty file is tried again at the next call. A later change
    // to a file already read goes unseen.
    const json& document(const std::filesystem::path& dir, std::string_view kind,
                         std::string_view name, std::map<std::string, json, std::less<>>& cache) {
        auto it = cache.find(name);
        if (it != cache.end()) return it->second;
        // The name becomes part of a file path. Neither a slash nor ".." gets through, so the path
        // stays within the directory of its kind. The cast matters because isalnum is undefined
        // for negative char values.
        const bool ok_name = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                   c == ' ' || c == '.';
        }) && name.find("..") == std::string_view::npos;
        const auto path = dir / kind / (std::string(name) + ".json");
        if (!ok_name)
            throw DataError("no " + std::string(kind) + " named \"" + std::string(name) + "\"");
        std::ifstream in(path, std::ios::binary);
        if (!in) throw DataError(path.string() + ": no such file");
        std::ostringstream text;
        text << in.rdbuf();
        json doc = read_json(std::move(text).str(), path.string());
        // Checked before the document is cached, so that later users of the cache need not check
        // the depth again.
        check_depth(doc, path.string());
        return cache.emplace(std::string(name), std::move(doc)).first->second;
    }

    // Turns a JSON value into the variant alternative that the field's setter expects; a setter
    // reads it with std::get, which throws on a different alternative. `what` names the place for
    // error messages.
    FieldValue parse_field(const FieldInfo& f, const json& v, const std::string& what,
                           const std::filesystem::path& dir) {
        switch (f.kind) {
            case FieldKind::Int:
                return to_int(v, what);
            case FieldKind::Float:
                return to_float(v, what);
            case FieldKind::Bool:
                if (!v.is_boolean())
                    throw DataError(what + ": expected true or false, got " + describe(v));
                return v.get<bool>();
            case FieldKind::String:
                return to_string(v, what);
            case FieldKind::Color:
                return to_color(v, what);
            case FieldKind::Vec2: {
                // A third number is accepted and dropped.
                const Vec3 p = to_vec3(v, what);
                return Vec2{p.x, p.y};
            }
            case FieldKind::Vec3:
                return to_vec3(v, what);
            case FieldKind::Template: {
                // Null stands for no template. Otherwise the template's file is read now, so a
                // wrong name or broken JSON shows when the field is loaded; its objects are not
                // built here.
                if (v.is_null()) return TemplateRef{};
                const std::string name = to_string(v, what);
                try {
                    document(dir, "prefabs", name, templates);
                } catch (const DataError& e) {
                    throw DataError(what + ": template \"" + name + "\": " + e.what());
                }
                return TemplateRef{name};
            }
            case FieldKind::Enum: {
                const std::string s = to_string(v, what);
                auto it = std::find(f.choices.begin(), f.choices.end(), s);
                if (it == f.choices.end())
                    throw DataError(what + ": \"" + s + "\" is not one of its choices");
                // The index is stored, not the name: with the choices "left" and "right", "right"
                // becomes 1. The order of the choices must therefore match the enumeration's
                // values.
                return static_cast<std::int32_t>(it - f.choices.begin());
            }
            case FieldKind::IntList:
            case FieldKind::FloatList:
            case FieldKind::StringList: {
                if (!v.is_array()) throw DataError(what + ": expected a list, got " + describe(v));
                if (f.kind == FieldKind::IntList) {
                    std::vector<std::int32_t> out;
                    for (const auto& e : v)
                        out.push_back(to_int(e, what));
                    return out;
                }
                if (f.kind == FieldKind::FloatList) {
                    std::vector<float> out;
                    for (const auto& e : v)
                        out.push_back(to_float(e, what));
                    return out;
                }
                std::vector<std::string> out;
                for (const auto& e : v)
                    out.push_back(to_string(e, what));
                return out;
            }
            case FieldKind::Object:
            case FieldKind::Component:
            case FieldKind::ObjectList:
                break;  // resolved after the tree is built
        }
        throw DataError(what + ": unsupported field");
    }

    // Sets the fields that the entry gives and leaves the others as they are, which is how an
    // entry overrides part of a template's component. `owner` is the same component as `c`, shared
    // so that waiting references can hold it.
    void set_fields(Component& c, const TypeInfo& type, const json& entry, const std::string& where,
                    BuildContext& ctx, const std::filesystem::path& dir,
                    const std::shared_ptr<Component>& owner) {
        // This JSON type keeps its keys in a sorted map, so the fields are set in alphabetical
        // order, not in the order of the file.
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") continue;
            const FieldInfo* f = type.field(key);
            const std::string what = where + ": " + type.name + "." + key;
            if (f == nullptr) throw DataError(what + ": unknown field");
            if (f->kind == FieldKind::Object || f->kind == FieldKind::Component) {
                // Null clears the reference at once, since there is nothing to look up. This
                // matters where a template had set it.
                if (value.is_null()) {
                    f->set(c, Handle<GameObject>());
                    continue;
                }
                // The object at the path may come later in the file, so the lookup waits for
                // resolve.
                ctx.pending.push_back({owner, f, {to_string(value, what)}, false, what});
                continue;
            }
            if (f->kind == FieldKind::ObjectList) {
                if (!value.is_array()) throw DataError(what + ": expected a list of paths");
                std::vector<std::string> paths;
                for (const auto& e : value)
                    paths.push_back(to_string(e, what));
                ctx.pending.push_back({owner, f, std::move(paths), true, what});
                continue;
            }
            f->set(c, parse_field(*f, value, what, dir));
        }
    }

    // `default_name` names an object that has neither a name nor a template of its own (a
    // template's root is named after the template).
    std::shared_ptr<GameObject> build_object(Engine& engine, const json& entry, BuildContext& ctx,
                                             const std::filesystem::path& dir,
                                             const std::string& parent_path,
                                             std::string_view default_name = {}) {
        // Builds one entry with everything below it. With a "template" key the finished template
        // comes first, and the entry's own keys are then laid over it, so what the entry leaves
        // out stays as the template has it.
        if (!entry.is_object()) throw DataError(ctx.file + ": an object must be a JSON object");
        // Children inside children, templates included, are built by recursion: a bound keeps
        // a damaged or hostile file from running the stack out.
        struct Deeper {
            std::size_t& depth;
            // Runs on exceptions as well; otherwise a failed load would leave the count raised and
            // later builds would reach the bound too early.
            ~Deeper() { --depth; }
        } deeper{++depth};
        if (depth > kMaxChildDepth) {
            const std::string shown =
                parent_path.size() > 120 ? parent_path.substr(0, 120) + "..." : parent_path;
            throw DataError(ctx.file + ": object under \"" + shown +
                            "\": children nested deeper than " + std::to_string(kMaxChildDepth) +
                            " levels");
        }
        for (const auto& [key, value] : entry.items()) {
            if (kObjectKeys.count(key) == 0) {
                throw DataError(ctx.file + ": object under \"" + parent_path +
                                "\": unknown key \"" + key + "\"");
            }
        }
        std::shared_ptr<GameObject> obj;
        if (entry.contains("template")) {
            const std::string name = to_string(
                entry["template"], ctx.file + ": object under \"" + parent_path + "\": template");
            // A template that is missing or contains itself is reported where it is used.
            const std::string shown = entry.contains("name") && entry["name"].is_string()
                                          ? entry["name"].get<std::string>()
                                          : name;
            // The object does not exist yet, so its path for the message is put together from the
            // parent's path and the name it would get.
            const std::string at = parent_path.empty() ? shown : parent_path + "/" + shown;
            try {
                // The template comes back with its own references resolved among its own objects.
                // This entry's references go to `ctx` and are looked up in the file that holds the
                // entry.
                obj = build_template_object(engine, name, dir);
            } catch (const DataError& e) {
                throw DataError(ctx.file + ": object \"" + at + "\": template \"" + name +
                                "\": " + e.what());
            }
            // Unnamed here, it keeps the name its template gives its root, else the
            // template's own name.
        } else {
            obj = std::make_shared<GameObject>(engine, "");
        }
        if (entry.contains("name"))
            obj->set_name(to_string(entry["name"], ctx.file + ": name"));
        else if (!default_name.empty() && !entry.contains("template"))
            obj->set_name(std::string(default_name));
        // Paths are carried along as text because parent_ is not set until the child has been
        // returned.
        const std::string path =
            parent_path.empty() ? obj->name() : parent_path + "/" + obj->name();
        const std::string where = ctx.file + ": object \"" + path + "\"";
        if (entry.contains("tag")) obj->set_tag(to_string(entry["tag"], where + ": tag"));
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean())
                throw DataError(where + ": active: expected true or false");
            obj->active_ = entry["active"].get<bool>();
        }
        if (entry.contains("survive")) {
            if (!entry["survive"].is_boolean())
                throw DataError(where + ": survive: expected true or false");
            obj->survives_ = entry["survive"].get<bool>();
        }
        Transform& t = obj->transform();
        // Without a z the current one stays: a template at z = 5 used with "position": [1, 2] ends
        // up at (1, 2, 5).
        if (entry.contains("position"))
            t.set_local_position(
                to_vec3(entry["position"], where + ": position", t.local_position().z));
        if (entry.contains("rotation"))
            t.set_local_euler_angles(to_vec3(entry["rotation"], where + ": rotation"));
        if (entry.contains("scale")) {
            const json& s = entry["scale"];
            // One number scales all three axes. An overflow mark is a string, so it is let in here
            // too, and to_float then names it as out of range instead of asking for a list.
            if (s.is_number() || is_overflow(s)) {
                const float k = to_float(s, where + ": scale");
                t.set_local_scale({k, k, k});
            } else {
                t.set_local_scale(to_vec3(s, where + ": scale", 1));
            }
        }
        if (entry.contains("components")) {
            const json& list = entry["components"];
            if (!list.is_array()) throw DataError(where + ": components: expected a list");
            for (const json& c : list) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    throw DataError(where + ": a component needs a \"type\"");
                }
                const std::string type_name = c["type"].get<std::string>();
                const TypeInfo* type = registry.find(type_name);
                if (type == nullptr)
                    throw DataError(where + ": unknown component type \"" + type_name + "\"");
                std::shared_ptr<Component> comp;
                // An object gets one component of a type from this list. If the template, or an
                // earlier entry, already brought one, the fields are set on that one and nothing
                // new is attached.
                for (const auto& existing : obj->components()) {
                    if (existing->type_name() == type_name) comp = existing;
                }
                if (!comp) {
                    comp = type->create();
                    comp->type_ = type;
                    obj->attach(comp, false);
                }
                set_fields(*comp, *type, c, where, ctx, dir, comp);
            }
        }
        if (entry.contains("children")) {
            const json& list = entry["children"];
            if (!list.is_array()) throw DataError(where + ": children: expected a list");
            for (const json& c : list) {
                auto child = build_object(engine, c, ctx, dir, path);
                // Linked after the child's whole subtree is built. Children are appended, so those
                // that came from a template stay and keep their place in front.
                child->parent_ = obj.get();
                obj->children_.push_back(child);
            }
        }
        return obj;
    }

    // Looks up the waiting references in the order they were read. It needs ctx.roots to hold the
    // complete tree; a path that finds nothing is an error, not an empty reference.
    void resolve(BuildContext& ctx) {
        for (auto& p : ctx.pending) {
            std::vector<Handle<GameObject>> found;
            for (const auto& path : p.paths) {
                GameObject* o = find_from(ctx.roots, ctx.template_root, path);
                if (o == nullptr) throw DataError(p.where + ": no object at \"" + path + "\"");
                found.push_back(o->handle());
            }
            if (p.list) {
                // An empty list of paths is valid and sets an empty list of objects.
                p.field->set(*p.component, found);
            } else if (!p.field->set(*p.component, found.front())) {
                throw DataError(p.where + ": \"" + p.paths.front() + "\" has no " +
                                p.field->component_type);
            }
        }
        ctx.pending.clear();
    }

    // Builds a template's tree and resolves its references within it. The root's name is left
    // plain here; build_template adds its suffix afterwards.
    std::shared_ptr<GameObject> build_template_object(Engine& engine, std::string_view name,
                                                      const std::filesystem::path& dir) {
        // If template a uses b and b uses a, `building` holds a and b when a is asked for again,
        // and the build stops here. The callers put their object and file in front of the message
        // on the way out.
        if (std::find(building.begin(), building.end(), name) != building.end()) {
            throw DataError("template \"" + std::string(name) + "\" contains itself");
        }
        // (At the bound of nesting, the full build says so.)
        if (auto flat = flat_templates.find(name);
            flat != flat_templates.end() && depth < kMaxChildDepth)
            return build_flat(engine, *flat->second);
        // The flat form above does not raise `depth`, so it is used only below the bound. At the
        // bound this way is taken, and build_object refuses the extra level.
        const json& doc = document(dir, "prefabs", name, templates);
        building.emplace_back(name);
        struct Pop {
            std::vector<std::string>& v;
            // Takes the name off on exceptions too; a name left behind would make the next build
            // of this template look like a cycle.
            ~Pop() { v.pop_back(); }
        } pop{building};
        // A context of its own keeps the template's paths from matching objects of the scene or
        // template that uses it.
        BuildContext ctx;
        ctx.file = (dir / "prefabs" / (std::string(name) + ".json")).string();
        ctx.template_root = true;
        // The empty parent path makes messages start at the template's root, and the template's
        // name serves if the document gives none.
        auto root = build_object(engine, doc, ctx, dir, "", name);
        ctx.roots = {root};
        resolve(ctx);
        // Built once without a fault, a flat template is built from what was read from now on.
        if (auto flat = read_flat(doc, name, ctx.file, dir))
            flat_templates.emplace(std::string(name), std::move(flat));
        return root;
    }

    // The flat form of a template that built without a fault, or null when it is not flat
    // (children, an inner template, a component listed twice).
    std::unique_ptr<FlatTemplate> read_flat(const json& doc, std::string_view name,
                                            const std::string& file,
                                            const std::filesystem::path& dir) {
        // The values below are read without type checks of their own, because the full build of
        // the same document has already passed them. This must not be called for a document that
        // has not been built.
        if (!doc.is_object() || doc.contains("template") || doc.contains("children")) return {};
        auto flat = std::make_unique<FlatTemplate>();
        flat->name = doc.contains("name") ? doc["name"].get<std::string>() : std::string(name);
        const std::string where = file + ": object \"" + flat->name + "\"";
        if (doc.contains("tag")) flat->tag = doc["tag"].get<std::string>();
        if (doc.contains("active")) flat->active = doc["active"].get<bool>();
        if (doc.contains("survive")) flat->survive = doc["survive"].get<bool>();
        // A new object stands at z = 0, which a position without z keeps.
        if (doc.contains("position")) flat->position = to_vec3(doc["position"], where, 0);
        if (doc.contains("rotation")) flat->rotation = to_vec3(doc["rotation"], where);
        if (doc.contains("scale")) {
            const json& v = doc["scale"];
            // No test for the overflow mark is needed, as the full build would have refused it.
            if (v.is_number()) {
                const float k = to_float(v, where);
                flat->scale = Vec3{k, k, k};
            } else {
                flat->scale = to_vec3(v, where, 1);
            }
        }
        if (doc.contains("components")) {
            for (const json& c : doc["components"]) {
                const TypeInfo* type = registry.find(c["type"].get<std::string>());
                for (const auto& part : flat->parts) {
                    // The full build sets a second entry of one type on the same component, while
                    // a part makes a component of its own. Such a template therefore stays with
                    // the full build.
                    if (part.type == type) return {};
                }
                FlatTemplate::Part part{type, {}, {}};
                for (const auto& [key, value] : c.items()) {
                    if (key == "type") continue;
                    const FieldInfo* f = type->field(key);
                    const std::string what = where + ": " + type->name + "." + key;
                    if (f->kind == FieldKind::Object || f->kind == FieldKind::Component) {
                        if (value.is_null())
                            part.values.emplace_back(f, Handle<GameObject>());
                        else
                            part.references.push_back({f, {value.get<std::string>()}, false, what});
                    } else if (f->kind == FieldKind::ObjectList) {
                        std::vector<std::string> paths;
                        for (const auto& e : value)
                            paths.push_back(e.get<std::string>());
                        part.references.push_back({f, std::move(paths), true, what});
                    } else {
                        // Parsed once here and then copied into each new component, which saves
                        // reading the JSON and checking names again.
                        part.values.emplace_back(f, parse_field(*f, value, what, dir));
                    }
                }
                flat->parts.push_back(std::move(part));
            }
        }
        return flat;
    }

    // The same steps as build_object and resolve take for a flat template, in the same order.
    std::shared_ptr<GameObject> build_flat(Engine& engine, const FlatTemplate& flat) {
        // ctx.file stays empty: the `where` texts kept with the references already carry the file
        // name.
        BuildContext ctx;
        ctx.template_root = true;
        auto obj = std::make_shared<GameObject>(engine, "");
        obj->set_name(flat.name);
        if (flat.tag) obj->set_tag(*flat.tag);
        if (flat.active) obj->active_ = *flat.active;
        if (flat.survive) obj->survives_ = *flat.survive;
        Transform& t = obj->transform();
        if (flat.position) t.set_local_position(*flat.position);
        if (flat.rotation) t.set_local_euler_angles(*flat.rotation);
        if (flat.scale) t.set_local_scale(*flat.scale);
        for (const auto& part : flat.parts) {
            std::shared_ptr<Component> comp = part.type->create();
            comp->type_ = part.type;
            obj->attach(comp, false);
            for (const auto& [field, value] : part.values)
                field->set(*comp, value);
            // The paths are copied, not moved, because the flat template is used again for the
            // next copy.
            for (const auto& r : part.references)
                ctx.pending.push_back({comp, r.field, r.paths, r.list, r.where});
        }
        // With no references there is nothing to look up, so the search over the tree is left out.
        if (!ctx.pending.empty()) {
            ctx.roots = {obj};
            resolve(ctx);
        }
        return obj;
    }
};

// The registry is not copied, so it must live longer than the SceneData.
SceneData::SceneData(std::filesystem::path dir, const Registry& registry)
    : dir_(std::move(dir)), impl_(std::make_unique<Impl>(registry)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header does
// not have.
SceneData::~SceneData() = default;

// True means that the file exists, parses and is not nested too deep; building it may still fail.
// The document stays cached, so a following build_scene does not read it again.
bool SceneData::has_scene(std::string_view name) const {
    try {
        impl_->document(dir_, "scenes", name, impl_->scenes);
        return true;
    } catch (const DataError&) {
        return false;
    }
}

// Like has_scene, this reads and caches the file but does not build the template.
bool SceneData::has_template(std::string_view name) const {
    try {
        impl_->document(dir_, "prefabs", name, impl_->templates);
        return true;
    } catch (const DataError&) {
        return false;
    }
}

namespace {
std::vector<std::string> names_in(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    // With the error code, a directory that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        // stem drops the last extension alone, so "a.b.json" gives "a.b".
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    }
    // The order in which a directory lists its files is unspecified; sorting makes the result the
    // same everywhere.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<std::string> SceneData::scene_names() const {
    return names_in(dir_ / "scenes");
}
std::vector<std::string> SceneData::template_names() const {
    return names_in(dir_ / "prefabs");
}

// Returns the top-level objects in the order of the file. If any part of the scene is faulty it
// throws, and the objects built so far are released with the context.
std::vector<std::shared_ptr<GameObject>> SceneData::build_scene(Engine& engine,
                                                                std::string_view name) {
    const json& doc = impl_->document(dir_, "scenes", name, impl_->scenes);
    BuildContext ctx;
    ctx.file = (dir_ / "scenes" / (std::string(name) + ".json")).string();
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        throw DataError(ctx.file + ": a scene is {\"objects\": [...]}");
    }
    for (const auto& [key, value] : doc.items()) {
        // "objects" is the one key a scene may have at its top level.
        if (key != "objects") throw DataError(ctx.file + ": unknown key \"" + key + "\"");
    }
    for (const json& entry : doc["objects"]) {
        ctx.roots.push_back(impl_->build_object(engine, entry, ctx, dir_, ""));
    }
    // Runs after the last top-level object is built, so an object may refer to one that comes
    // later in the file or sits under another root.
    impl_->resolve(ctx);
    return ctx.roots;
}

std::shared_ptr<GameObject> SceneData::build_template(Engine& engine, std::string_view name) {
    auto root = impl_->build_template_object(engine, name, dir_);
    // The suffix goes on the root after its references are resolved. Templates used inside a scene
    // or another template do not pass through here and keep their names without it.
    root->set_name(root->name() + "(Clone)");
    return root;
}

// Builds each template and scene once and drops the result, collecting messages instead of
// stopping. A file yields at most one problem per call, as its first fault ends its build; a
// broken template is reported again by each scene that uses it.
std::vector<std::string> SceneData::check_all(Engine& engine) {
    std::vector<std::string> problems;
    for (const auto& name : template_names()) {
        try {
            build_template(engine, name);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    for (const auto& name : scene_names()) {
        try {
            build_scene(engine, name);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

}  // namespace brimwell
