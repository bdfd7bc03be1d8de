// A LinkUi for tests: records every message, question and progress block, and answers from
// queues filled by the test. A question nobody scripted is answered with Cancel / No / Abort and
// counted, so a test can tell an unexpected prompt from an expected one.
#pragma once

#include <deque>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/TextTable.h"
#include "link/Frame.h"
#include "link/LinkUi.h"

namespace fv::test {

class ScriptedLinkUi : public link::LinkUi {
public:
  struct Progress {
    std::string text;
    int count = 0;
    int steps = 0;
    std::vector<std::string> lines;  // ProgressText calls
  };
  struct PasswordChange {
    std::vector<int> olds;  // tried in turn until one matches
    int fresh = 0;
  };

  ScriptedLinkUi()
  {
    std::ifstream in(std::string(FV_SOURCE_DIR) + "/resources/fvtexts/strings/strings.txt");
    std::stringstream all;
    all << in.rdbuf();
    texts_ = TextTable::Parse(all.str());
  }

  // Answers, taken front first.
  std::deque<bool> yesNo;
  std::deque<bool> continues;
  std::deque<std::optional<int>> passwords;
  std::deque<std::optional<PasswordChange>> passwordChanges;
  std::deque<std::optional<int>> stationPicks;
  // Cancelled() turns true once this many progress steps were made (-1: never).
  int cancelAfterSteps = -1;

  // What was shown and asked, in order.
  std::vector<link::LinkMessage> messages;
  std::vector<int> yesNoAsked;         // text ids
  std::vector<std::pair<int, bool>> continueAsked;  // dialog id, beep
  std::vector<int> continueStations;                // the station each of them named
  std::vector<int> monitorContinueAsked;            // stations of dialog 62 (answered from continues)
  std::vector<int> passwordAsked;      // dialog ids (33 for the change dialog)
  std::vector<int> pickAsked;          // purpose text ids
  std::vector<Progress> progress;
  int unscripted = 0;
  int waitShown = 0;
  bool waitOpen = false;
  bool progressOpen = false;

  // The message as a user reads it: the text of a string message, the exception's text, or
  // "dialog N".
  std::string Describe(const link::LinkMessage& m) const
  {
    switch (m.kind) {
      case link::LinkMessage::Kind::Dialog: return "dialog " + std::to_string(m.id);
      case link::LinkMessage::Kind::Exception: return std::string(link::ExceptionText(static_cast<uint8_t>(m.id)));
      case link::LinkMessage::Kind::Text:
      {
        std::string text = m.id ? texts_.Text(m.id) : std::string();
        if (!m.args.empty()) text = link::FillText(text, m.args, m.number);
        return text + (m.detail.empty() ? "" : (m.id ? "\n" : "") + m.detail);
      }
    }
    return {};
  }
  std::vector<std::string> Shown() const
  {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(Describe(m));
    return out;
  }
  int StepsTotal() const
  {
    int n = 0;
    for (const auto& p : progress) n += p.steps;
    return n;
  }

  std::string Text(int id) override { return texts_.Text(id); }
  void Show(const link::LinkMessage& m) override { messages.push_back(m); }
  bool AskYesNo(int textId, int) override
  {
    yesNoAsked.push_back(textId);
    return Take(yesNo, false);
  }
  bool AskContinue(int dialogId, bool beep, int station = 0) override
  {
    continueAsked.emplace_back(dialogId, beep);
    continueStations.push_back(station);
    return Take(continues, false);
  }
  bool AskMonitorContinue(int station) override
  {
    monitorContinueAsked.push_back(station);
    if (onMonitorError) onMonitorError(station);
    return Take(continues, false);
  }
  // Called while dialog 62 is up (a test presses a monitor's buttons meanwhile).
  std::function<void(int station)> onMonitorError;
  std::optional<int> AskPassword(int dialogId) override
  {
    passwordAsked.push_back(dialogId);
    return Take(passwords, std::optional<int>());
  }
  std::optional<int> AskPasswordChange(const std::function<bool(int)>& oldMatches) override
  {
    passwordAsked.push_back(link::ui::WritePasswordDialog);
    const std::optional<PasswordChange> c = Take(passwordChanges, std::optional<PasswordChange>());
    if (!c) return std::nullopt;
    for (int old : c->olds) {
      if (oldMatches(old)) return c->fresh;
      // The dialog says so and stays open for the next try.
      messages.push_back(link::LinkMessage::Text(link::ui::PasswordErrorText, link::ui::ErrorMessageCaption));
    }
    return std::nullopt;  // the user gave up: Cancel
  }
  std::optional<int> PickStation(int purposeTextId, int current) override
  {
    pickAsked.push_back(purposeTextId);
    if (stationPicks.empty()) return current;  // "OK" on the preselected station
    auto v = stationPicks.front();
    stationPicks.pop_front();
    return v;
  }
  void WaitBegin() override
  {
    ++waitShown;
    waitOpen = true;
  }
  void WaitEnd() override { waitOpen = false; }
  void ProgressBegin(const std::string& text, int count) override
  {
    progress.push_back({text, count, 0, {}});
    progressOpen = true;
  }
  void ProgressText(const std::string& text) override
  {
    if (!progress.empty()) progress.back().lines.push_back(text);
  }
  void ProgressStep() override
  {
    if (!progress.empty()) ++progress.back().steps;
  }
  void ProgressEnd() override { progressOpen = false; }
  bool Cancelled() override { return cancelAfterSteps >= 0 && StepsTotal() >= cancelAfterSteps; }

private:
  template <typename T>
  T Take(std::deque<T>& q, T fallback)
  {
    if (q.empty()) {
      ++unscripted;
      return fallback;
    }
    T v = q.front();
    q.pop_front();
    return v;
  }

  TextTable texts_;
};

}  // namespace fv::test
