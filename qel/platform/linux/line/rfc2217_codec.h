#pragma once
// The client's side of a Telnet connection to a network serial server with the COM-PORT-OPTION
// (RFC 2217), free of any transport: it turns the far port's bytes into what goes on the connection
// and back (IAC doubled and undoubled), answers the server's option negotiation, and keeps the
// server's acknowledgements of com-port commands for the caller to wait on.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace line {
namespace rfc2217 {

// The com-port commands a client sends; the server answers each with its number plus 100.
enum class Command : uint8_t {
  set_baudrate = 1,
  set_datasize = 2,
  set_parity = 3,
  set_stopsize = 4,
  set_control = 5,
};
constexpr uint32_t parity_none = 1;
constexpr uint32_t stopsize_one = 1;
constexpr uint32_t control_no_flow_control = 1;

enum class Answer { pending, accepted, refused };

// The server's answer to a com-port command: what the port is set to now.
struct Acknowledgement {
  Command command;
  uint32_t value;
};

class ClientCodec {
 public:
  // The client's opening: it will use COM-PORT-OPTION and BINARY, and asks the server for BINARY.
  void open(std::vector<uint8_t>& wire);
  // Bytes for the far port, IAC doubled.
  void encode_data(const uint8_t* bytes, std::size_t count, std::vector<uint8_t>& wire) const;
  // A com-port command: a bit rate takes four bytes, every other value one; IAC doubled there too.
  void encode_command(Command command, uint32_t value, std::vector<uint8_t>& wire);
  // Bytes from the server: the far port's bytes go to data, answers to its negotiation to wire.
  void decode(const uint8_t* bytes, std::size_t count, std::vector<uint8_t>& data, std::vector<uint8_t>& wire);

  // After open: the server's answer to WILL COM-PORT-OPTION, WILL BINARY and DO BINARY.
  Answer com_port() const { return answer(ours_[com_port_option]); }
  Answer binary_out() const { return answer(ours_[binary]); }
  Answer binary_in() const { return answer(theirs_[binary]); }

  // Acknowledgements and trace lines of the negotiation ("telnet received DO COM-PORT-OPTION") since the last take.
  std::vector<Acknowledgement> take_acknowledgements();
  std::vector<std::string> take_events();

 private:
  static constexpr uint8_t binary = 0;
  static constexpr uint8_t com_port_option = 44;
  enum class State : uint8_t { off, asked, on };
  enum class Parse : uint8_t { data, iac, verb, sub_option, sub_data, sub_iac };

  static Answer answer(State state);
  void command(uint8_t byte, std::vector<uint8_t>& data);  // the byte after IAC
  void verb(uint8_t verb, uint8_t option, std::vector<uint8_t>& wire);
  void say(uint8_t verb, uint8_t option, std::vector<uint8_t>& wire);
  void subnegotiation_end();

  std::array<State, 256> ours_{};    // options on our side (the server says DO / DONT)
  std::array<State, 256> theirs_{};  // options on the server's side (it says WILL / WONT)
  Parse parse_ = Parse::data;
  uint8_t verb_ = 0;
  uint8_t sub_option_ = 0;
  std::vector<uint8_t> sub_;
  std::vector<Acknowledgement> acknowledgements_;
  std::vector<std::string> events_;
};

}  // namespace rfc2217
}  // namespace line
