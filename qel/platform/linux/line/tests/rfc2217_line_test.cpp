// The rfc2217:// line against the tests' own RFC 2217 server: what it sets at open, rate changes
// that wait for their acknowledgement, IAC both ways, and the server's faults.
#include "qel/platform/linux/line/rfc2217_line.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

#include "tests/support/recorded_notes.h"
#include "tests/support/rfc2217_test_server.h"

namespace line {
namespace {

using Bytes = std::vector<uint8_t>;

// The shown name repeats the server's address because the error texts checked below begin with it.
std::unique_ptr<Rfc2217Line> connect(const Rfc2217TestServer& server, uint32_t rate, RecordedNotes& notes,
                                     LineError& error) {
  return Rfc2217Line::connect("127.0.0.1", server.port(), "rfc2217://" + server.address(), rate, 5000, notes, error);
}

// A failed ASSERT here ends only this helper, not the test that called it.
void write(Rfc2217Line& line, const Bytes& bytes) {
  std::size_t written = 0;
  ASSERT_EQ(line.write(bytes.data(), bytes.size(), written), Outcome::done);
  ASSERT_EQ(written, bytes.size());
}

TEST(Rfc2217Line, SetsThePortOnceAtOpenAndEveryRateChangeInOrderWithTheData) {
  Rfc2217ServerScript script;
  // The reply has 0xFF at both ends, the value Telnet uses as IAC, so the read below also proves
  // that doubled bytes come back as single ones.
  script.replies = {{3, {0xFF, 'Q', 0xFF}}};
  Rfc2217TestServer server(script);
  RecordedNotes notes;
  LineError error;
  auto line = connect(server, 115200, notes, error);
  ASSERT_NE(line, nullptr) << error.text;
  // The rate asked for, 8 data bits, no parity, one stop bit, no flow control.
  std::vector<ReceivedCommand> commands = server.commands();
  ASSERT_EQ(commands.size(), 5u);
  // Pairs of command number and value, compared by position, so the order of the opening commands
  // is fixed too: SET-BAUDRATE, SET-DATASIZE, SET-PARITY, SET-STOPSIZE, SET-CONTROL.
  const std::pair<uint8_t, uint32_t> opening[] = {{1, 115200}, {2, 8}, {3, 1}, {4, 1}, {5, 1}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(commands[i].command, opening[i].first);
    EXPECT_EQ(commands[i].value, opening[i].second);
  }

  // The 0xFF travels as two bytes but counts as one byte of data, which is why data_before is
  // expected to be 3 and not 4.
  write(*line, {0x01, 0xFF, 0x02});
  ASSERT_EQ(line->set_rate(19200), Outcome::done) << line->error().text;
  write(*line, {'Q'});
  EXPECT_EQ(read_from_line(*line, 3), (Bytes{0xFF, 'Q', 0xFF}));
  line->drain(1000);
  // The server receives on its own time, so give it up to 100 rounds of 10 ms to collect all four
  // bytes before comparing.
  for (int waited = 0; server.data().size() < 4 && waited < 100; ++waited) usleep(10000);
  EXPECT_EQ(server.data(), (Bytes{0x01, 0xFF, 0x02, 'Q'}));
  commands = server.commands();
  // Five commands from the opening plus one for the new rate: a rate change does not send the
  // other settings again.
  ASSERT_EQ(commands.size(), 6u);
  EXPECT_EQ(commands[5].value, 19200u);
  EXPECT_EQ(commands[5].data_before, 3u);  // after the bytes written at the old rate, before the new
  const std::vector<std::string>& events = notes.traces;
  EXPECT_NE(std::find(events.begin(), events.end(), "telnet sent SET-BAUDRATE 19200"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "telnet received SET-BAUDRATE 19200"), events.end());
}

TEST(Rfc2217Line, ARateChangeReturnsOnlyOnceTheServerHasAcknowledgedIt) {
  Rfc2217ServerScript script;
  // The delay gives a set_rate that did not wait the time to return before its acknowledgement was
  // sent, and the count below would then fall short.
  script.acknowledgement_delay_ms = 100;
  Rfc2217TestServer server(script);
  RecordedNotes notes;
  LineError error;
  auto line = connect(server, 57600, notes, error);
  ASSERT_NE(line, nullptr) << error.text;
  ASSERT_EQ(line->set_rate(9600), Outcome::done) << line->error().text;
  // Five acknowledgements belong to the opening and the sixth to the change to 9600.
  EXPECT_EQ(server.acknowledgements_sent(), 6);
}

TEST(Rfc2217Line, ServerFaultsEndWithOneLineThatSaysWhy) {
  struct Case {
    const char* name;
    Rfc2217ServerScript script;
    bool opens;
    std::string failure;
  };
  Rfc2217ServerScript refusing;
  refusing.refuse_com_port = true;
  Rfc2217ServerScript silent;
  silent.silent = true;
  Rfc2217ServerScript no_answer_at_open;
  // This is the rate the line opens with, so the opening itself fails. The 19200 of the next
  // script comes up only in the later set_rate, after a good opening.
  no_answer_at_open.unacknowledged_rate = 115200;
  Rfc2217ServerScript no_answer_later;
  no_answer_later.unacknowledged_rate = 19200;
  Rfc2217ServerScript dropping;
  dropping.drop_after = 1;
  const Case cases[] = {
      {"option refused", refusing, false,
       "the server refuses the COM-PORT-OPTION (RFC 2217), so it cannot set the port's bit rate"},
      {"no Telnet server", silent, false, "no answer to the COM-PORT-OPTION within 1000 ms"},
      {"acknowledgement lost at open", no_answer_at_open, false,
       "no acknowledgement of SET-BAUDRATE 115200 within 1000 ms"},
      {"acknowledgement lost later", no_answer_later, true, "no acknowledgement of SET-BAUDRATE 19200 within 1000 ms"},
      {"connection dropped", dropping, true, "the server closed the connection"},
  };
  for (const Case& c : cases) {
    Rfc2217TestServer server(c.script);
    RecordedNotes notes;
    LineError error;
    auto line = connect(server, 115200, notes, error);
    std::string shown = "Cannot use rfc2217://" + server.address() + ": ";
    if (!c.opens) {
      EXPECT_EQ(line, nullptr) << c.name;
      // rfind with position 0 matches only at the start, so the text must begin with the line's
      // name and the reason, while more may follow.
      EXPECT_EQ(error.text.rfind(shown + c.failure, 0), 0u) << c.name << ": " << error.text;
      continue;
    }
    ASSERT_NE(line, nullptr) << c.name << ": " << error.text;
    // One byte of data is what makes the dropping server hang up.
    write(*line, {0x51});
    EXPECT_EQ(line->set_rate(19200), Outcome::lost) << c.name;
    // Once the line is open, the error is the bare reason without the "Cannot use" prefix that a
    // failed opening carries.
    EXPECT_EQ(line->error().text, c.failure) << c.name;
  }
}

// A server that answers and hangs up at once: the answers and the end of the connection arrive
// together, and the line must still say what the server refused, at the opening or in its
// acknowledgement of the first command (sent once that command has come).
TEST(Rfc2217Line, AnswersThatComeWithTheServerHangingUpKeepTheirReason) {
  struct Case {
    Bytes answers;
    Bytes acknowledgement;
    std::string failure;
  };
  // DO COM-PORT-OPTION, DO BINARY, WILL BINARY: a yes to each of the client's three requests.
  const Bytes accepted = {255, 253, 44, 255, 253, 0, 255, 251, 0};
  // The first three rows each turn one yes into a no: DONT (254) in place of DO, or WONT (252) in
  // place of WILL. The last accepts everything but acknowledges the wrong rate: 0x2580 is 9600.
  const Case cases[] = {
      {{255, 254, 44, 255, 253, 0, 255, 251, 0},
       {},
       "the server refuses the COM-PORT-OPTION (RFC 2217), so it cannot set the port's bit rate"},
      {{255, 253, 44, 255, 254, 0, 255, 251, 0}, {}, "the server refuses binary transmission"},
      {{255, 253, 44, 255, 253, 0, 255, 252, 0}, {}, "the server refuses binary transmission"},
      {accepted, {255, 250, 44, 101, 0, 0, 0x25, 0x80, 255, 240}, "the server answered SET-BAUDRATE 115200 with 9600"},
  };
  for (const Case& c : cases) {
    LoopbackListener listener;
    std::thread server([&] {
      int connection = accept(listener.descriptor, nullptr, nullptr);
      // The client opens with three requests of three bytes each. Waiting for all nine makes the
      // answers follow the requests.
      Bytes heard(9);
      recv(connection, heard.data(), heard.size(), MSG_WAITALL);
      send(connection, c.answers.data(), c.answers.size(), MSG_NOSIGNAL);
      if (!c.acknowledgement.empty()) {
        // The length is fixed at ten because 115200 is 0x0001C200, which has no 0xFF byte to
        // double.
        Bytes command(10);  // IAC SB COM-PORT-OPTION SET-BAUDRATE, four bytes of rate, IAC SE
        recv(connection, command.data(), command.size(), MSG_WAITALL);
        send(connection, c.acknowledgement.data(), c.acknowledgement.size(), MSG_NOSIGNAL);
      }
      // Ending only the sending side puts the end of the stream right behind the answers, while
      // the client can still send.
      shutdown(connection, SHUT_WR);
      uint8_t rest[64];
      // Read until the client closes. Closing with unread bytes could reset the connection and
      // lose the answers before the client has read them.
      while (recv(connection, rest, sizeof rest, 0) > 0) {
      }
      close(connection);
    });
    RecordedNotes notes;
    LineError error;
    std::string shown = "rfc2217://127.0.0.1:" + listener.port;
    EXPECT_EQ(Rfc2217Line::connect("127.0.0.1", listener.port, shown, 115200, 5000, notes, error), nullptr);
    EXPECT_EQ(error.text, "Cannot use " + shown + ": " + c.failure);
    // The thread ends once the client's socket is closed, so a failed connect must not leave it
    // open.
    server.join();
  }
}

TEST(Rfc2217Line, ALostConnectionReadsAsClosed) {
  Rfc2217ServerScript script;
  script.drop_after = 1;
  Rfc2217TestServer server(script);
  RecordedNotes notes;
  LineError error;
  auto line = connect(server, 115200, notes, error);
  ASSERT_NE(line, nullptr) << error.text;
  write(*line, {0x51});
  bool closed = false;
  // No byte is expected, so only the closed flag matters here.
  read_from_line(*line, 1, &closed);
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace line
