// Resident memory of a running process from /proc, for the whole-process measurements: its
// size now, its peak, and how much of it lies in mappings it shares with another process by
// name (a client's shared-memory buffers, seen from the display server that reads them).
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// A line "Name:   123 kB" of /proc/PID/status, in kB.
inline std::optional<long> StatusKb(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
    }
    return std::nullopt;
}

// The resident kB of the process's mappings whose name holds one of the markers.
inline long MappedKb(pid_t pid, const std::vector<std::string>& markers) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    long total = 0;
    bool counted = false;
    for (std::string line; std::getline(in, line);) {
        // A mapping's first line starts with its address range, "start-end perms ...".
        const size_t dash = line.find('-');
        if (dash != std::string::npos && dash > 0 &&
            line.find_first_not_of("0123456789abcdef") == dash) {
            counted = std::any_of(markers.begin(), markers.end(), [&](const std::string& m) {
                return line.find(m) != std::string::npos;
            });
        } else if (counted && line.rfind("Rss:", 0) == 0) {
            total += std::atol(line.c_str() + 4);
        }
    }
    return total;
}

// What a display server adds for one client while it runs: its growth in resident size over
// where it stood before the client came, and the part of that growth the client maps too.
class ServerGrowth {
public:
    ServerGrowth(pid_t server, std::vector<std::string> sharedMarkers)
        : server_(server),
          markers_(std::move(sharedMarkers)),
          before_(StatusKb(server, "VmRSS").value_or(0)) {}
    // Reads the server once; the largest growth seen counts.
    void Sample() {
        const std::optional<long> now = StatusKb(server_, "VmRSS");
        if (!now || *now - before_ <= growthKb_) return;
        growthKb_ = *now - before_;
        sharedKb_ = std::min(growthKb_, MappedKb(server_, markers_));
    }
    long GrowthKb() const { return growthKb_; }
    long SharedKb() const { return sharedKb_; }

private:
    pid_t server_;
    std::vector<std::string> markers_;
    long before_;
    long growthKb_ = 0;
    long sharedKb_ = 0;
};

}  // namespace bench
