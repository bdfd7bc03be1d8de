// The text of the frame trace, one line a frame: what fvcli --trace prints and what the
// communication log saves, so one reader serves both. The password never shows.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "link/CommPg.h"

namespace fv::link {

// "ok", "time-out", "bad-reply", "exception", "not-sent".
const char* TraceOutcomeName(LinkResult r);

// A frame as a trace shows it: the password masked (a request, or a reply to `request`) and the
// line end dropped.
std::string ShownFrame(std::string_view frame, std::string_view request, bool isRequest);

// A dropped frame as a trace shows it: masked as the answer to `request`, or, when nobody knows
// what it answers, as if it might carry the password (a read reply's values hidden).
std::string ShownDroppedFrame(const DroppedFrame& dropped);

// "12:00:01.250 tx :010300180001E3"
std::string TraceSentLine(std::chrono::system_clock::time_point at, std::string_view shownFrame);
// "12:00:01.270 rx :0103021770.. ok 20.1 ms"; an empty frame shows as "-".
std::string TraceReplyLine(std::chrono::system_clock::time_point at, std::string_view shownFrame, LinkResult result,
                           std::chrono::microseconds roundTrip);

// "12:00:01.990 rx :0103021770.. dropped": a frame that answered nothing waited for.
std::string TraceDroppedLine(std::chrono::system_clock::time_point at, std::string_view shownFrame);

// The two lines of one request, after the lines of the frames dropped since the last one, the reply received at `received` and the request sent a round
// trip before; each line starts with "PORT: " when a port is named.
std::string FrameTraceLines(const FrameTrace& trace, std::chrono::system_clock::time_point received,
                            std::string_view port = {});

}  // namespace fv::link
