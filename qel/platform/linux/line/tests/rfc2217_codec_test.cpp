// The RFC 2217 client codec against byte sequences worked out by hand from RFC 854, 856 and 2217:
// IAC 255, SB 250, SE 240, WILL 251, WONT 252, DO 253, DONT 254; BINARY 0, ECHO 1, SUPPRESS-GO-AHEAD
// 3, COM-PORT-OPTION 44; SET-BAUDRATE 1 (answered as 101), SET-CONTROL 5 (105), NOTIFY-MODEMSTATE 107.
#include <gtest/gtest.h>

#include <algorithm>

#include "qel/platform/linux/line/rfc2217_codec.h"

namespace line {
namespace {

using Bytes = std::vector<uint8_t>;
using rfc2217::Answer;
using rfc2217::ClientCodec;
using rfc2217::Command;

struct Decoded {
  Bytes data;
  Bytes wire;
};

Decoded decode(ClientCodec& codec, const Bytes& in) {
  Decoded out;
  codec.decode(in.data(), in.size(), out.data, out.wire);
  return out;
}

ClientCodec opened() {
  ClientCodec codec;
  Bytes wire;
  codec.open(wire);
  return codec;
}

TEST(Rfc2217Codec, OpensAskingForTheComPortOptionAndBinaryBothWays) {
  ClientCodec codec;
  Bytes wire;
  codec.open(wire);
  EXPECT_EQ(wire, (Bytes{255, 251, 44, 255, 251, 0, 255, 253, 0}));
  EXPECT_EQ(codec.com_port(), Answer::pending);
  EXPECT_EQ(codec.binary_out(), Answer::pending);
  EXPECT_EQ(codec.binary_in(), Answer::pending);
}

TEST(Rfc2217Codec, TakesTheOffersOfASerialServerAndRefusesItsEcho) {
  // What a server offers on connect: WILL SGA, DO SGA, WILL ECHO, DONT ECHO, DO BINARY, WILL BINARY,
  // DO COM-PORT-OPTION. The last three answer our own requests and get no reply; DONT ECHO asks for
  // what is already so.
  ClientCodec codec = opened();
  Decoded got =
      decode(codec, {255, 251, 3, 255, 253, 3, 255, 251, 1, 255, 254, 1, 255, 253, 0, 255, 251, 0, 255, 253, 44});
  EXPECT_EQ(got.wire, (Bytes{255, 253, 3, 255, 251, 3, 255, 254, 1}));
  EXPECT_TRUE(got.data.empty());
  EXPECT_EQ(codec.com_port(), Answer::accepted);
  EXPECT_EQ(codec.binary_out(), Answer::accepted);
  EXPECT_EQ(codec.binary_in(), Answer::accepted);
  // The same offers again change nothing and draw no reply: no negotiation loop.
  EXPECT_TRUE(decode(codec, {255, 251, 3, 255, 253, 44, 255, 251, 0}).wire.empty());
  std::vector<std::string> events = codec.take_events();
  EXPECT_NE(std::find(events.begin(), events.end(), "telnet received DO COM-PORT-OPTION"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "telnet sent DONT ECHO"), events.end());
}

TEST(Rfc2217Codec, ARefusalIsKeptAndAnOptionSwitchedOffLaterIsConfirmed) {
  ClientCodec codec = opened();
  EXPECT_TRUE(decode(codec, {255, 254, 44, 255, 252, 0}).wire.empty());
  EXPECT_EQ(codec.com_port(), Answer::refused);
  EXPECT_EQ(codec.binary_in(), Answer::refused);
  EXPECT_EQ(codec.binary_out(), Answer::pending);
  decode(codec, {255, 253, 0});
  EXPECT_EQ(codec.binary_out(), Answer::accepted);
  EXPECT_EQ(decode(codec, {255, 254, 0}).wire, (Bytes{255, 252, 0}));
  EXPECT_EQ(codec.binary_out(), Answer::refused);
}

TEST(Rfc2217Codec, RefusesOptionsARawLineHasNoUseFor) {
  ClientCodec codec = opened();
  // DO TERMINAL-TYPE (24), WILL STATUS (5)
  EXPECT_EQ(decode(codec, {255, 253, 24, 255, 251, 5}).wire, (Bytes{255, 252, 24, 255, 254, 5}));
}

TEST(Rfc2217Codec, DoublesIacInDataAndInCommandValues) {
  ClientCodec codec = opened();
  Bytes wire;
  codec.encode_data(Bytes{0x01, 0xFF, 0x02, 0xFF}.data(), 4, wire);
  EXPECT_EQ(wire, (Bytes{0x01, 0xFF, 0xFF, 0x02, 0xFF, 0xFF}));
  wire.clear();
  codec.encode_command(Command::set_baudrate, 19200, wire);  // 0x00004B00
  EXPECT_EQ(wire, (Bytes{255, 250, 44, 1, 0x00, 0x00, 0x4B, 0x00, 255, 240}));
  wire.clear();
  codec.encode_command(Command::set_baudrate, 0x0001C2FF, wire);
  EXPECT_EQ(wire, (Bytes{255, 250, 44, 1, 0x00, 0x01, 0xC2, 0xFF, 0xFF, 255, 240}));
  wire.clear();
  codec.encode_command(Command::set_control, rfc2217::control_no_flow_control, wire);
  EXPECT_EQ(wire, (Bytes{255, 250, 44, 5, 1, 255, 240}));
  std::vector<std::string> events = codec.take_events();
  EXPECT_NE(std::find(events.begin(), events.end(), "telnet sent SET-BAUDRATE 19200"), events.end());
}

TEST(Rfc2217Codec, TakesTheServersDataOutOfTheTelnetStream) {
  struct Case {
    const char* name;
    std::vector<Bytes> pieces;  // as they arrive, split anywhere
    Bytes data;
  };
  const Case cases[] = {
      {"plain", {{'A', 'B'}}, {'A', 'B'}},
      {"doubled IAC", {{0x01, 0xFF, 0xFF, 0x02}}, {0x01, 0xFF, 0x02}},
      {"doubled IAC split", {{0x01, 0xFF}, {0xFF, 0x02}}, {0x01, 0xFF, 0x02}},
      {"NOTIFY-MODEMSTATE inside the data", {{'A', 255, 250, 44, 107, 0x30, 255, 240, 'B'}}, {'A', 'B'}},
      {"subnegotiation split", {{'A', 255, 250}, {44, 107}, {0x30, 255}, {240, 'B'}}, {'A', 'B'}},
      {"NOP and go-ahead", {{'A', 255, 241, 255, 249, 'B'}}, {'A', 'B'}},
      {"a subnegotiation of another option", {{255, 250, 24, 1, 255, 240, 'C'}}, {'C'}},
  };
  for (const Case& c : cases) {
    ClientCodec codec = opened();
    Bytes data;
    for (const Bytes& piece : c.pieces) {
      Bytes more = decode(codec, piece).data;
      data.insert(data.end(), more.begin(), more.end());
    }
    EXPECT_EQ(data, c.data) << c.name;
    EXPECT_TRUE(codec.take_acknowledgements().empty()) << c.name;
  }
}

TEST(Rfc2217Codec, CollectsTheServersAcknowledgements) {
  ClientCodec codec = opened();
  Decoded got = decode(codec, {255, 250, 44, 101, 0x00, 0x00, 0x4B, 0x00, 255,  240, 'x',  // 19200
                               255, 250, 44, 101, 0x00, 0x00, 0x00, 0xFF, 0xFF, 255, 240,  // 255, doubled
                               255, 250, 44, 105, 1,    255,  240});
  EXPECT_EQ(got.data, Bytes{'x'});
  std::vector<rfc2217::Acknowledgement> acks = codec.take_acknowledgements();
  ASSERT_EQ(acks.size(), 3u);
  EXPECT_EQ(acks[0].command, Command::set_baudrate);
  EXPECT_EQ(acks[0].value, 19200u);
  EXPECT_EQ(acks[1].value, 255u);
  EXPECT_EQ(acks[2].command, Command::set_control);
  EXPECT_EQ(acks[2].value, 1u);
  EXPECT_TRUE(codec.take_acknowledgements().empty());
}

TEST(Rfc2217Codec, ASubnegotiationNeverClosedIsDroppedAndWhatFollowsStillCounts) {
  ClientCodec codec = opened();
  // An acknowledgement cut off by DO COM-PORT-OPTION, then data.
  Decoded got = decode(codec, {255, 250, 44, 101, 0x00, 0x00, 255, 253, 44, 'Z'});
  EXPECT_EQ(got.data, Bytes{'Z'});
  EXPECT_TRUE(codec.take_acknowledgements().empty());
  EXPECT_EQ(codec.com_port(), Answer::accepted);
  // A flood inside a subnegotiation is not kept without bound, and the stream recovers at SE.
  Bytes flood = {255, 250, 44, 101};
  flood.insert(flood.end(), 100000, 0x11);
  flood.insert(flood.end(), {255, 240, 'Y'});
  EXPECT_EQ(decode(codec, flood).data, Bytes{'Y'});
}

}  // namespace
}  // namespace line
