// The demo bee's speed as the player flies it. A road that timed the bee
// between two captures a wall-clock second apart read the player's frames,
// not its speed: a starved player counts a long frame as a short one (its
// stall guard), and a capture lands long after it was asked for. With
// TES_TRACE_OBJECT naming the bee, the player logs after each of its
// behaviour's updates its offset and the seconds the updates were given,
// and the speed is read from those lines in the player's own time, whatever
// the machine's load.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace beeflight {

inline constexpr const char* kLine = "Trace of Bee: offset ";

// The player's variable that turns the bee's lines on.
inline std::pair<std::string, std::string> TraceVariable() {
    return {"TES_TRACE_OBJECT", "Bee"};
}

struct TFlightPoint {
    double travelled, clock;
};

// Every flight line of the log, in order.
inline std::vector<TFlightPoint> FlightPoints(const std::string& log) {
    std::vector<TFlightPoint> points;
    const std::string line = kLine;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + line.size())) {
        TFlightPoint point{};
        int x = 0, y = 0;
        if (std::sscanf(log.c_str() + at + line.size(), "%d,%d after %lf", &x, &y, &point.clock) == 3) {
            point.travelled = x;
            points.push_back(point);
        }
    }
    return points;
}

// The bee's clock at the log's last line; 0 before the first.
inline double LastClock(const std::string& log) {
    const std::vector<TFlightPoint> points = FlightPoints(log);
    return points.empty() ? 0 : points.back().clock;
}

// Pixels a game second over the longest stretch of the log in which the bee
// flew one way between its ends (offsets 0 and 140 are the turns, which cut
// a stretch short); -1 when no stretch spans minSeconds of the bee's own
// clock. The offset is whole pixels: over a second a pixel's error at most.
inline double SpeedInGameTime(const std::string& log, double minSeconds = 0.5) {
    const std::vector<TFlightPoint> points = FlightPoints(log);
    double speed = -1, longest = 0;
    const auto close = [&](size_t from, size_t to) {
        if (to <= from || to >= points.size()) return;
        const double span = points[to].clock - points[from].clock;
        if (span < minSeconds || span <= longest) return;
        longest = span;
        speed = std::fabs(points[to].travelled - points[from].travelled) / span;
    };
    size_t from = 0;
    int way = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].travelled <= 0 || points[i].travelled >= 140) {
            if (i > 0) close(from, i - 1);
            from = i + 1;
            way = 0;
            continue;
        }
        if (i == from) continue;
        const double step = points[i].travelled - points[i - 1].travelled;
        const int stepWay = step > 0 ? 1 : (step < 0 ? -1 : way);
        if (way != 0 && stepWay != way) {
            close(from, i - 1);
            from = i - 1;
        }
        way = stepWay;
    }
    if (!points.empty()) close(from, points.size() - 1);
    return speed;
}

} // namespace beeflight
