#include "platform/report/MeetingFrames.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

struct Edge {
    double at;
    bool start;
    size_t frame;
};

// One direction: `vertical` joins left and right edges (vertical lines), otherwise top and bottom.
void joinEdges(std::vector<QRectF> &frames, bool vertical)
{
    using MeetingFrames::kMeetMm;
    auto span = [&](const QRectF &r) { return vertical ? std::pair(r.left(), r.right()) : std::pair(r.top(), r.bottom()); };
    auto across = [&](const QRectF &r) { return vertical ? std::pair(r.top(), r.bottom()) : std::pair(r.left(), r.right()); };

    std::vector<Edge> edges;
    edges.reserve(frames.size() * 2);
    for (size_t i = 0; i < frames.size(); ++i) {
        edges.push_back({span(frames[i]).first, true, i});
        edges.push_back({span(frames[i]).second, false, i});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.at < b.at; });

    // Groups of edges that meet, each named by its first edge in sorted order.
    std::vector<size_t> group(edges.size());
    std::iota(group.begin(), group.end(), size_t(0));
    auto root = [&](size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = i + 1; j < edges.size() && edges[j].at - edges[i].at <= kMeetMm; ++j) {
            if (edges[i].frame == edges[j].frame)
                continue;
            const auto [a0, a1] = across(frames[edges[i].frame]);
            const auto [b0, b1] = across(frames[edges[j].frame]);
            if (a0 <= b1 + kMeetMm && b0 <= a1 + kMeetMm) {
                const size_t ri = root(i), rj = root(j);
                group[std::max(ri, rj)] = std::min(ri, rj);
            }
        }
    }

    std::vector<double> line(edges.size());
    std::vector<bool> fromStart(edges.size(), false);
    for (size_t i = 0; i < edges.size(); ++i) {
        const size_t r = root(i);
        if (r == i)
            line[r] = edges[i].at;
        if (edges[i].start && !fromStart[r]) {
            fromStart[r] = true;
            line[r] = edges[i].at;
        }
    }

    std::vector<std::pair<double, double>> joined(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        joined[i] = span(frames[i]);
    for (size_t i = 0; i < edges.size(); ++i)
        (edges[i].start ? joined[edges[i].frame].first : joined[edges[i].frame].second) = line[root(i)];
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto [from, to] = joined[i];
        if (to - from <= kMeetMm)
            continue;  // never fold a frame onto itself
        QRectF &r = frames[i];
        r = vertical ? QRectF(QPointF(from, r.top()), QPointF(to, r.bottom()))
                     : QRectF(QPointF(r.left(), from), QPointF(r.right(), to));
    }
}

}  // namespace

namespace MeetingFrames {

void join(std::vector<QRectF> &frames)
{
    if (frames.size() < 2)
        return;
    joinEdges(frames, true);
    joinEdges(frames, false);
}

}  // namespace MeetingFrames
