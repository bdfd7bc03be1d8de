// The request-with-retry call and the standard outcome handling on top of CommPg.
#include "link/LinkSession.h"

namespace fv::link {

LinkSession::LinkSession(PortTable ports) : ports_(std::move(ports)) {}

OpenResult LinkSession::Open()
{
  blockReads_.clear();
  return comm_.OpenPort(settings, ports_);
}

OpenResult LinkSession::Open(std::unique_ptr<SerialLine> line)
{
  blockReads_.clear();
  return comm_.OpenLine(std::move(line), settings);
}

void LinkSession::Close() { comm_.ClosePort(); }

bool LinkSession::TakeLatencyWarning()
{
  const LineFeatures& f = comm_.Features();
  if (!f.latencyMs || *f.latencyMs <= kLatencyWarnAboveMs) return false;
  return latencyWarned_.insert(comm_.Device()).second;
}

LinkResult LinkSession::Request(const Builder& builder, int attempts)
{
  const bool broadcast = comm_.Station() == kBroadcastStation;
  LinkResult r = LinkResult::TimeOut;
  struct FirstAttemptAfter {
    CommPg& comm;
    ~FirstAttemptAfter() { comm.SetAttempt(1); }
  } reset{comm_};
  for (int i = 0; i < attempts; ++i) {
    comm_.SetAttempt(i + 1);
    r = builder(comm_);
    if (broadcast && r == LinkResult::TimeOut) return LinkResult::Ok;
    if (r != LinkResult::TimeOut && r != LinkResult::BadReply) break;
  }
  if (r == LinkResult::LineGone) {
    // Nothing more can come over it; a new Link opens the device afresh once it is back.
    comm_.ClosePort();
    linked_ = false;
  }
  return r;
}

void LinkSession::Report(LinkResult result, LinkUi& ui, OutcomeStyle style)
{
  // The message names the station that failed; nobody answers the broadcast address.
  const int st = comm_.Station() == kBroadcastStation ? 0 : comm_.Station();
  switch (result) {
    case LinkResult::Ok: return;
    case LinkResult::TimeOut: ui.Show(LinkMessage::Dialog(ui::TimeOutDialog, style.timeOutBeep).At(st)); return;
    case LinkResult::BadReply: ui.Show(LinkMessage::Dialog(ui::CheckSumDialog).At(st)); return;
    case LinkResult::Exception: ui.Show(LinkMessage::Exception(comm_.ExceptionCodeOfReply()).At(st)); return;
    case LinkResult::NotLinked: ui.Show(LinkMessage::Dialog(ui::NotLinkedDialog)); return;
    case LinkResult::LineGone: {
      LinkMessage m = LinkMessage::Text(ui::PortGoneText, ui::CommunicationCaption);
      m.args = {comm_.Device()};
      ui.Show(m.At(st));
      return;
    }
    // A builder that refused its arguments sent nothing; the procedures never ask for that, and
    // a dialog about the line would mislead, so the command just stops.
    case LinkResult::InvalidRequest: return;
  }
}

bool LinkSession::RequestOrReport(const Builder& builder, LinkUi& ui, OutcomeStyle style)
{
  const LinkResult r = Request(builder);
  Report(r, ui, style);
  return r == LinkResult::Ok;
}

}  // namespace fv::link
