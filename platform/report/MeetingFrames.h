#pragma once
// Frames that meet share their border lines. The classic layouts overlap neighbouring frames by
// one screen pixel (0.265 mm) so that they share a border, sometimes by two, sometimes not at
// all; drawn as designed, such borders come out double or thick. Two frames meet where an edge
// of one lies within kMeetMm of an edge of the other and the frames lie side by side (or one
// above the other) there. Edges that meet become one line: the start of the first frame that
// starts there (a column begins where its frame does), else the end of the first one that ends
// there.

#include <QRectF>
#include <vector>

namespace MeetingFrames {

// Closer than this, edges meet; no frame is this narrow.
constexpr double kMeetMm = 0.6;

// Moves the edges of `frames` (millimetres) that meet onto one line each, across and down.
void join(std::vector<QRectF> &frames);

}  // namespace MeetingFrames
