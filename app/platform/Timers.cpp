// Numbered timers on QObject::startTimer.
#include "app/platform/Timers.h"

#include <QTimerEvent>

namespace platform {

NumberedTimers::NumberedTimers(std::function<void(int)> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)) {}

NumberedTimers::~NumberedTimers() { StopAll(); }

// Starting an id that already runs reports success and leaves its interval unchanged.
bool NumberedTimers::Start(int id, int intervalMs) {
  if (IsRunning(id)) return true;
  const int qtId = startTimer(intervalMs, Qt::PreciseTimer);
  // startTimer returns 0 when no timer could be made; running_ then stays without this id.
  if (qtId == 0) return false;
  running_[id] = qtId;
  return true;
}

void NumberedTimers::Stop(int id) {
  auto it = running_.find(id);
  if (it == running_.end()) return;
  // Erased after killTimer, so timerEvent can no longer map this Qt id.
  killTimer(it->second);
  running_.erase(it);
}

void NumberedTimers::StopAll() {
  for (const auto& [id, qtId] : running_) killTimer(qtId);
  running_.clear();
}

bool NumberedTimers::IsRunning(int id) const { return running_.count(id) != 0; }

// Maps the Qt timer id back to our id. Events for Qt ids not in running_ are dropped.
void NumberedTimers::timerEvent(QTimerEvent* event) {
  for (const auto& [id, qtId] : running_) {
    if (qtId == event->timerId()) {
      if (onTick_) onTick_(id);
      return;
    }
  }
}

}  // namespace platform
