// What the ad engine tells the ad service about the device it runs on. On the desktop the
// identifier is a random one made on the first run and kept in the desktop host's own file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace brimwell {
class HostRecords;
}

namespace brimwell::host {

struct DeviceDetails {
    std::string deviceId;
    std::string versionName;  // the program's version
    std::string osVersion;    // the operating system's name and release
    std::string model;        // the machine's product name, else "Desktop"
    std::string appname;      // "Brimwell"
    std::string language;     // the English name of the user's language ("English", "French")
};

// Where the desktop finds the details. The app sets them at start-up; tests pass their own.
struct DeviceSources {
    HostRecords* records = nullptr;  // keeps the identifier; nullptr: it cannot be read
    std::string version;             // the program's version
    std::filesystem::path product_name = "/sys/class/dmi/id/product_name";
    // Reads one environment variable (the locale's); empty: the process environment.
    std::function<const char*(const char*)> environment;
};
void set_device_sources(DeviceSources sources);

// Reads the details in the phone's order (version, language, system, model, identifier, product
// name); a detail that cannot be read stays empty and the reading stops there. Never throws.
// The first form reads the sources the app set.
DeviceDetails read_device_details();
DeviceDetails read_device_details(const DeviceSources& sources);

// The English name of the language of a locale value ("fr_FR.UTF-8" gives "French"), as the
// platform's language list spells it; "Unknown" for a language outside it and for a locale
// that names none ("", "C", "POSIX").
std::string language_of_locale(const std::string& locale);

}  // namespace brimwell::host
