// The lines under CommPg: a write that the far end never takes gives up instead of hanging the
// window thread, and a purge of a TCP line drops what its socket already holds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "link/SerialLine.h"

namespace fv::link {
namespace {

using namespace std::chrono_literals;

// A loopback server with one accepted client; the test plays the device server.
struct TcpPeer {
  int listener = -1;
  int peer = -1;
  std::string path;
  TcpPeer()
  {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    path = "tcp://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  }
  void Accept() { peer = accept(listener, nullptr, nullptr); }
  void Send(const std::string& s) const { ASSERT_EQ(send(peer, s.data(), s.size(), 0), static_cast<ssize_t>(s.size())); }
  ~TcpPeer()
  {
    if (peer >= 0) close(peer);
    if (listener >= 0) close(listener);
  }
};

// Runs a write that must give up on its own; should it hang, `unblock` ends it so that the test
// fails instead of never returning.
void ExpectWriteGivesUp(SerialLine& line, size_t size, const std::function<void()>& unblock)
{
  const std::vector<uint8_t> data(size, 'A');
  auto done = std::async(std::launch::async, [&] { return line.Write(data.data(), data.size()); });
  const bool returned = done.wait_for(20s) == std::future_status::ready;
  if (!returned) unblock();
  EXPECT_TRUE(returned) << "the write hung";
  EXPECT_FALSE(done.get());
}

TEST(SerialLine, TtyWriteThatIsNeverTakenGivesUp)
{
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  auto line = OpenSerialLine(ptsname(master));
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->Configure(LineSettings{}));
  // Nobody reads the master: the terminal's queues fill and then take nothing more.
  ExpectWriteGivesUp(*line, 1 << 20, [&] { close(master); });
  line.reset();
  close(master);
}

TEST(SerialLine, TcpWriteThatIsNeverTakenGivesUp)
{
  TcpPeer server;
  ASSERT_FALSE(server.path.empty());
  auto line = OpenSerialLine(server.path);
  ASSERT_NE(line, nullptr);
  server.Accept();
  const int small = 4096;
  setsockopt(server.peer, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  ExpectWriteGivesUp(*line, 64 << 20, [&] {
    close(server.peer);  // resets the connection: the stuck write fails
    server.peer = -1;
  });
}

TEST(SerialLine, TcpPurgeDropsWhatTheSocketHolds)
{
  TcpPeer server;
  ASSERT_FALSE(server.path.empty());
  auto line = OpenSerialLine(server.path);
  ASSERT_NE(line, nullptr);
  server.Accept();
  server.Send(":010302111129\r\n");
  ASSERT_TRUE(line->WaitReadable());  // the late reply sits in the socket
  line->Purge();
  server.Send(":0103022222F7\r\n");
  std::string got;
  uint8_t buf[64];
  while (got.find('\n') == std::string::npos) {
    const size_t n = line->Read(buf, sizeof buf);
    ASSERT_GT(n, 0u);
    got.append(reinterpret_cast<char*>(buf), n);
  }
  EXPECT_EQ(got, ":0103022222F7\r\n");
}

}  // namespace
}  // namespace fv::link
