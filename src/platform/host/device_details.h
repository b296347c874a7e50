// What the ad engine tells the ad service about the device it runs on. On the desktop the
// identifier is a random one made on the first run and kept in the desktop host's own file.
#pragma once

#include <string>

namespace brimwell::host {

struct DeviceDetails {
    std::string deviceId;
    std::string versionName;  // the program's version
    std::string osVersion;    // the operating system's name and release
    std::string model;        // the machine's product name, else "Desktop"
    std::string appname;      // "Brimwell"
    std::string language;     // the English name of the user's language ("English", "French")
};

// Reads the details in the order the ad engine asks for them; a detail that cannot be read stays
// empty and the reading stops there. Never throws.
DeviceDetails read_device_details();

}  // namespace brimwell::host
