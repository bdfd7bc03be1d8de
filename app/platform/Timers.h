// Numbered timers: each id runs at most once at a time and reports its ticks by id.
#pragma once

#include <QObject>

#include <functional>
#include <map>

namespace platform {

class NumberedTimers : public QObject {
  Q_OBJECT
 public:
  explicit NumberedTimers(std::function<void(int id)> onTick, QObject* parent = nullptr);
  ~NumberedTimers() override;

  // Starts timer id unless it runs; false when the system refused a timer.
  bool Start(int id, int intervalMs);
  void Stop(int id);
  void StopAll();
  bool IsRunning(int id) const;

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  std::function<void(int)> onTick_;
  std::map<int, int> running_;  // our id -> Qt timer id
};

}  // namespace platform
