/*
 * Turns the JSON file of house ads into three checked creatives, or into nothing. read() validates
 * one entry and throws a Bad at the first fault; load_house_creatives() runs it for each entry and
 * turns a Bad or a JSON library error into one log line and nullopt. There is no partial result:
 * one faulty entry rejects the whole file.
 */
#include "platform/adsdk/house_creatives.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace brimwell::adsdk {
namespace {

struct Bad {
    std::string what;
};

HouseCreative read(const nlohmann::json& all, const char* name) {
    if (!all.contains(name) || !all[name].is_object())
        throw Bad{std::string("no \"") + name + "\""};
    const nlohmann::json& c = all[name];
    HouseCreative out;
    // An absent key gives an empty text, while a value of another type is an error. contains() has
    // to come first because operator[] on a const json must not be given a missing key.
    const auto text = [&](const char* key) -> std::string {
        if (!c.contains(key)) return "";
        if (!c[key].is_string()) throw Bad{std::string(name) + "." + key + " is not a text"};
        return c[key].get<std::string>();
    };
    out.sprite = text("sprite");
    if (out.sprite.empty()) throw Bad{std::string(name) + ".sprite is missing"};
    if (!c.contains("size") || !c["size"].is_array() || c["size"].size() != 2 ||
        !c["size"][0].is_number() || !c["size"][1].is_number()) {
        throw Bad{std::string(name) + ".size is not [width, height]"};
    }
    out.size = {c["size"][0].get<float>(), c["size"][1].get<float>()};
    if (!(out.size.x > 0 && out.size.x <= 2000 && out.size.y > 0 && out.size.y <= 2000))
        throw Bad{std::string(name) + ".size is outside 1..2000"};
    out.title = text("title");
    out.button = text("button");
    if (c.contains("lines")) {
        if (!c["lines"].is_array()) throw Bad{std::string(name) + ".lines is not a list"};
        for (const auto& l : c["lines"]) {
            if (!l.is_string()) throw Bad{std::string(name) + ".lines holds a non-text"};
            out.lines.push_back(l.get<std::string>());
        }
    }
    // Optional here because all three entries pass through this function: a missing value stays 0,
    // and the caller rejects that for the video alone.
    if (c.contains("seconds")) {
        if (!c["seconds"].is_number()) throw Bad{std::string(name) + ".seconds is not a number"};
        out.seconds = c["seconds"].get<float>();
        if (!(out.seconds >= 1 && out.seconds <= 60))
            throw Bad{std::string(name) + ".seconds is outside 1..60"};
    }
    return out;
}

}  // namespace

std::optional<HouseCreatives> load_house_creatives(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        log::write("Error house ads: cannot read " + file.string());
        return std::nullopt;
    }
    try {
        const nlohmann::json all = nlohmann::json::parse(in);
        HouseCreatives out{read(all, "banner"), read(all, "interstitial"), read(all, "video")};
        // Keeps a zero length away from the overlay, which divides the elapsed time by it to size
        // the progress bar.
        if (out.video.seconds <= 0) throw Bad{"video.seconds is missing"};
        return out;
    } catch (const nlohmann::json::exception& e) {
        log::write("Error house ads: " + file.string() + " is not JSON: " + e.what());
    } catch (const Bad& b) {
        log::write("Error house ads: " + file.string() + ": " + b.what);
    }
    return std::nullopt;
}

}  // namespace brimwell::adsdk
