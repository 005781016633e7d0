#pragma once

#include <optional>
#include <string>

// The IANA name of this machine's time zone ("Europe/Lisbon"): the TZ variable when it names a
// zone, else the zone /etc/localtime links to, else /etc/timezone; none when none of them says.
std::optional<std::string> deviceTimeZone();
