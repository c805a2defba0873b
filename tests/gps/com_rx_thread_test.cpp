// The receive thread on real descriptors: a pty's slave as the serial port, a
// loopback TCP connection, and gpsd as a source over one. It sleeps until bytes
// come and still stops at once.
#include "gps/com_rx_thread.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "gps/gpsd_source.h"
#include "platform/serial_port.h"
#include "platform/tcp_stream.h"
#include "support/time_out.h"

namespace ordax::test {
namespace {

using namespace std::chrono_literals;

enum class Kind { Serial, Tcp, Gpsd };

std::string KindName(Kind kind) {
  return kind == Kind::Serial ? "SerialPort" : kind == Kind::Tcp ? "TcpStream" : "GpsdSource";
}
void PrintTo(Kind kind, std::ostream* out) {
  *out << KindName(kind);
}

// The stream the thread reads and the far end that writes into it.
struct Ends {
  std::unique_ptr<ByteStream> stream;
  int peer = -1;

  ~Ends() { HangUp(); }
  void Send(const std::string& bytes) const {
    ASSERT_EQ(::write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void HangUp() {
    if (peer >= 0) ::close(peer);
    peer = -1;
  }
};

// A loopback listener, a connection to it made by `connect`, and its far end.
template <typename Connect>
int ConnectLoopback(Connect connect) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listener, 1);
  socklen_t length = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
  const int peer = connect(ntohs(a.sin_port)) ? ::accept(listener, nullptr, nullptr) : -1;
  ::close(listener);
  return peer;
}

void Open(Kind kind, Ends& ends) {
  if (kind == Kind::Serial) {
    ends.peer = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(ends.peer, 0);
    ASSERT_EQ(grantpt(ends.peer), 0);
    ASSERT_EQ(unlockpt(ends.peer), 0);
    char name[128] = {};
    ASSERT_EQ(ptsname_r(ends.peer, name, sizeof name), 0);
    auto port = std::make_unique<SerialPort>();
    ASSERT_TRUE(port->Open(name, 115200));
    ends.stream = std::move(port);
  } else if (kind == Kind::Tcp) {
    auto tcp = std::make_unique<TcpStream>();
    ends.peer = ConnectLoopback([&](int port) {
      return tcp->Connect(NetAddress{"127.0.0.1", port}, kTimeOut);
    });
    ends.stream = std::move(tcp);
  } else {
    auto gpsd = std::make_unique<GpsdSource>();
    ends.peer = ConnectLoopback(
        [&](int port) { return gpsd->Open("gpsd:127.0.0.1:" + std::to_string(port)); });
    ends.stream = std::move(gpsd);
  }
  ASSERT_GE(ends.peer, 0);
  EXPECT_TRUE(ends.stream->Interruptible());
}

// Passes everything to the stream and counts how each read ended. `beforeRead`,
// when set, runs on the receive thread before the first read.
class CountingStream final : public ByteStream {
 public:
  explicit CountingStream(ByteStream& inner) : inner_(inner) {}
  ReadStatus Read(char* buffer, std::size_t capacity, std::size_t& got,
                  std::chrono::milliseconds timeout) override {
    if (beforeRead && !reading_.exchange(true)) beforeRead();
    const ReadStatus status = inner_.Read(buffer, capacity, got, timeout);
    ++(status == ReadStatus::Data ? data : status == ReadStatus::Timeout ? timeouts : errors);
    return status;
  }
  std::size_t Write(const char* bytes, std::size_t length,
                    std::chrono::milliseconds timeout) override {
    return inner_.Write(bytes, length, timeout);
  }
  bool Interruptible() const override { return inner_.Interruptible(); }
  void Interrupt() override { inner_.Interrupt(); }

  std::function<void()> beforeRead;
  std::atomic<int> data{0};
  std::atomic<int> timeouts{0};
  std::atomic<int> errors{0};

 private:
  ByteStream& inner_;
  std::atomic<bool> reading_{false};
};

class ComRxThreadTest : public testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam(), ends_));
    counting_ = std::make_unique<CountingStream>(*ends_.stream);
  }
  void TearDown() override {
    thread_.reset();
    counting_.reset();
  }

  TComRxThred& MakeThread() {
    thread_ = std::make_unique<TComRxThred>(
        *counting_, path_, [this] { ++gone_; },
        [this](const char* bytes, std::size_t count) {
          std::lock_guard<std::mutex> guard(tapLock_);
          tapped_.append(bytes, count);
        });
    return *thread_;
  }
  // Stops the thread as closing the link does; false when it did not end in
  // time (it is then woken by a byte, so that the test itself ends).
  bool StopsInTime() {
    auto joined = std::async(std::launch::async, [this] { thread_->Join(); });
    const bool inTime = joined.wait_for(kTimeOut) == std::future_status::ready;
    if (!inTime && ends_.peer >= 0) ends_.Send("\n");
    return inTime;
  }
  std::string Tapped() {
    std::lock_guard<std::mutex> guard(tapLock_);
    return tapped_;
  }

  Ends ends_;
  std::unique_ptr<CountingStream> counting_;
  ReceivePath path_;
  std::atomic<int> gone_{0};
  std::mutex tapLock_;
  std::string tapped_;
  std::unique_ptr<TComRxThred> thread_;
};

TEST_P(ComRxThreadTest, ASilentPortKeepsTheThreadAsleepUntilItIsStopped) {
  MakeThread().Start();
  // Long enough for a few reads with a time-out to have come back empty.
  std::this_thread::sleep_for(450ms);
  EXPECT_EQ(counting_->timeouts, 0) << "the thread woke with nothing read";
  EXPECT_TRUE(StopsInTime());
  EXPECT_EQ(counting_->data, 0);
  EXPECT_EQ(counting_->errors, 0);
  EXPECT_EQ(gone_, 0);
}

TEST_P(ComRxThreadTest, AStopAskedForBeforeTheReadBeginsIsNotLost) {
  std::promise<void> atRead;
  std::promise<void> stopAsked;
  counting_->beforeRead = [&] {
    atRead.set_value();
    stopAsked.get_future().wait();
  };
  TComRxThred& thread = MakeThread();
  thread.Start();
  ASSERT_EQ(atRead.get_future().wait_for(kTimeOut), std::future_status::ready);
  thread.RequestStop();
  stopAsked.set_value();
  EXPECT_TRUE(StopsInTime());
  EXPECT_EQ(counting_->data, 0);
}

TEST_P(ComRxThreadTest, BytesFlowWholeAndAHangUpIsToldOnceAndStillStops) {
  MakeThread().Start();
  const std::string first =
      "$GPRMC,003000.000,A,3518.0750,N,13706.1500,E,0.00,0.00,180524,,,A*6B\r\n";
  const std::string second =
      "$GPGGA,003000.000,3518.0750,N,13706.1500,E,1,08,1.0,42.0,M,,M,,*5C\r\n";
  ends_.Send(first);
  std::this_thread::sleep_for(20ms);  // a read of its own for each part
  ends_.Send(second.substr(0, 20));
  std::this_thread::sleep_for(20ms);
  ends_.Send(second.substr(20));
  const auto deadline = std::chrono::steady_clock::now() + kTimeOut;
  while (Tapped().size() < first.size() + second.size() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(Tapped(), first + second);

  ends_.HangUp();
  while (gone_ == 0 && std::chrono::steady_clock::now() < deadline + kTimeOut) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(gone_, 1);
  EXPECT_TRUE(thread_->DeviceGone());
  EXPECT_TRUE(StopsInTime());
  EXPECT_EQ(gone_, 1);
  // The receive path had every byte too.
  EXPECT_EQ(path_.LastGpsLine(), second.substr(0, second.size() - 2));
}

INSTANTIATE_TEST_SUITE_P(Streams, ComRxThreadTest,
                         testing::Values(Kind::Serial, Kind::Tcp, Kind::Gpsd),
                         [](const testing::TestParamInfo<Kind>& param) {
                           return KindName(param.param);
                         });

}  // namespace
}  // namespace ordax::test
