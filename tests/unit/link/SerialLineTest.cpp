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
#include <thread>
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


// A pseudo-terminal whose far end is the test, as an adapter's is the USB device.
struct PtyPeer {
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  std::string slave;
  PtyPeer()
  {
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
  }
  void Close()
  {
    if (master >= 0) close(master);
    master = -1;
  }
  ~PtyPeer() { Close(); }
};

TEST(SerialLine, FarEndClosedMarksTheLineGoneAndWakesTheReader)
{
  PtyPeer pty;
  ASSERT_FALSE(pty.slave.empty());
  auto line = OpenSerialLine(pty.slave);
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->Configure(LineSettings{}));
  EXPECT_FALSE(line->Gone());
  // The reader waits as the receive thread does; the unplug must end its wait, not a close.
  auto read = std::async(std::launch::async, [&] {
    uint8_t b[16];
    return line->Read(b, sizeof b);
  });
  std::this_thread::sleep_for(50ms);
  pty.Close();
  const bool returned = read.wait_for(5s) == std::future_status::ready;
  if (!returned) line->Interrupt();
  ASSERT_TRUE(returned) << "the reader kept waiting on a line that went away";
  EXPECT_EQ(read.get(), 0u);
  EXPECT_TRUE(line->Gone());
  const uint8_t frame[] = {':', '0', '1', '\r', '\n'};
  EXPECT_FALSE(line->Write(frame, sizeof frame));
}

TEST(SerialLine, TcpPeerThatClosesMarksTheLineGone)
{
  TcpPeer server;
  ASSERT_FALSE(server.path.empty());
  auto line = OpenSerialLine(server.path);
  ASSERT_NE(line, nullptr);
  server.Accept();
  close(server.peer);
  server.peer = -1;
  uint8_t b[16];
  EXPECT_EQ(line->Read(b, sizeof b), 0u);
  EXPECT_TRUE(line->Gone());
}

TEST(SerialLine, PortHeldByAnotherOpenIsBusy)
{
  PtyPeer pty;
  ASSERT_FALSE(pty.slave.empty());
  auto first = OpenSerialLine(pty.slave);
  ASSERT_NE(first, nullptr);
  OpenError why;
  EXPECT_EQ(OpenSerialLine(pty.slave, &why), nullptr);
  EXPECT_EQ(why.problem, OpenProblem::Busy);
  EXPECT_EQ(why.device, pty.slave);
  // Free again once the first lets go.
  first.reset();
  EXPECT_NE(OpenSerialLine(pty.slave), nullptr);
}

struct OpenCase {
  const char* path;
  OpenProblem problem;
};

class OpenRefusal : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenRefusal, SaysWhy)
{
  OpenError why;
  EXPECT_EQ(OpenSerialLine(GetParam().path, &why), nullptr);
  EXPECT_EQ(why.problem, GetParam().problem);
  EXPECT_EQ(why.device, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Paths, OpenRefusal,
                         ::testing::Values(OpenCase{"/dev/ttyUSB-none", OpenProblem::NoDevice},
                                           OpenCase{"/dev/null", OpenProblem::NotSerial},
                                           OpenCase{"tcp://127.0.0.1:1", OpenProblem::NoDevice},
                                           OpenCase{"", OpenProblem::NoDevice}));

}  // namespace
}  // namespace fv::link
