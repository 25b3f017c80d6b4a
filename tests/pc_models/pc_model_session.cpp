#include "tests/pc_models/pc_model_session.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/file_contents.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long QEMU may take to switch itself off after the DOS said its last word; Bochs, which has
// no port for it, is ended at once.
const auto power_off_grace = std::chrono::seconds(3);

const char* program_of(PcModel model) { return model == PcModel::qemu ? "qemu-system-i386" : "bochs"; }

// Bochs 2.7 as Debian builds it: no display but SDL's, which runs headless with its dummy driver,
// and the debugger, which the command file tells to go on.
std::string bochs_configuration(const std::string& disk, const std::string& log, const std::string& com1) {
  std::ostringstream rc;
  rc << "megs: 4\n"
     << "romimage: file=/usr/share/bochs/BIOS-bochs-latest\n"
     << "vgaromimage: file=/usr/share/vgabios/vgabios.bin\n"
     << "floppya: 1_44=\"" << disk << "\", status=inserted\n"
     << "boot: floppy\n"
     << "display_library: sdl2\n"
     << "log: " << log << "\n"
     << "panic: action=fatal\nerror: action=report\ninfo: action=ignore\n"
     // The serial port's notes of every byte and rate change are debug messages.
     << "debug: action=ignore" << (com1.empty() ? "" : ", serial=report") << "\n"
     << "port_e9_hack: enabled=1\n"
     // Bochs's devices count time in instructions: at an instruction rate it always reaches, held
     // back to real time, the BIOS tick and the line run as on a PC (with sync=realtime only the
     // timer would, and the line would run as fast as Bochs can go).
     << "cpu: ips=20000000\n"
     << "clock: sync=slowdown, time0=local\n"
     << "mouse: enabled=0\nspeaker: enabled=0\n"
     << "sound: waveoutdrv=dummy, waveindrv=dummy, midioutdrv=dummy\n"
     << "com1: enabled=1, " << (com1.empty() ? "mode=null" : com1) << "\n"
     << "com2: enabled=1, mode=null\n";
  return rc.str();
}

}  // namespace

const char* pc_model_name(PcModel model) { return model == PcModel::qemu ? "QEMU" : "Bochs"; }

PcModelSession::PcModelSession(PcModel model) : model_(model) {}

std::string PcModelSession::model_log() const { return read_file(scratch_.path() / "model.log"); }

bool PcModelSession::start(const std::string& disk_path, const std::string& debug_path) {
  const std::string dir = directory();
  std::vector<std::string> arguments;
  ChildOptions options;
  options.output_file = dir + "/model.out";
  options.errors = ChildOptions::Errors::to_file;
  options.errors_file = dir + "/model.err";
  // Headless; a session of its own keeps it off the test's terminal, which Bochs's SDL display
  // would take into its own keyboard mode and, when ended, not give back.
  options.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "DISPLAY"};
  if (model_ == PcModel::qemu) {
    arguments = {"-nodefaults", "-no-reboot",
                 "-display",    "none",
                 "-machine",    "pc",
                 "-m",          "4",
                 "-vga",        "std",
                 "-drive",      "file=" + disk_path + ",if=floppy,format=raw,index=0",
                 "-boot",       "a",
                 "-debugcon",   "file:" + debug_path,
                 "-device",     "isa-debug-exit,iobase=0xf4,iosize=0x04"};
    if (com1_terminal_.empty()) {
      arguments.insert(arguments.end(), {"-serial", "null"});
    } else {
      arguments.insert(arguments.end(),
                       {"-chardev", "serial,id=com1,path=" + com1_terminal_, "-serial", "chardev:com1"});
    }
    arguments.insert(arguments.end(), {"-serial", "null"});
  } else {
    std::string com1;
    if (com1_port_ != 0) com1 = "mode=socket-client, dev=127.0.0.1:" + std::to_string(com1_port_);
    if (!com1_terminal_.empty()) com1 = "mode=term, dev=" + com1_terminal_;
    std::ofstream(dir + "/bochsrc") << bochs_configuration(disk_path, dir + "/model.log", com1);
    std::ofstream(dir + "/bochs.cmd") << "continue\n";
    arguments = {"-q", "-f", dir + "/bochsrc", "-rc", dir + "/bochs.cmd"};
    options.output_file = debug_path;  // port E9 writes to standard output
  }
  process_ = std::make_unique<ChildProcess>(program_of(model_), arguments, options);
  if (process_->started()) return true;
  problem_ = process_->output() + "(scripts/setup test installs " + program_of(model_) + ")";
  return false;
}

bool PcModelSession::run(int timeout_seconds) {
  const std::string dir = directory();
  const std::string disk_path = dir + "/dos.img";
  const std::string debug_path = dir + "/debug.out";
  {
    std::string why;
    const std::string image = disk_.image(QEL_SMALL_DOS_BOOT, QEL_SMALL_DOS_KERNEL, why);
    if (image.empty()) {
      problem_ = why;
      return false;
    }
    std::ofstream(disk_path, std::ios::binary) << image;
    std::ofstream(debug_path, std::ios::binary);
  }
  const auto started = Clock::now();
  if (!start(disk_path, debug_path)) return false;

  const auto deadline = started + std::chrono::seconds(timeout_seconds);
  Clock::time_point said_last_word{};
  bool ended = false;
  for (;;) {
    ended = process_->ended_within(50);
    report_ = parse_dos_report(read_file(debug_path));
    const bool last_word = report_.finished || !report_.fault.empty();
    if (ended) break;
    const auto now = Clock::now();
    if (last_word && said_last_word == Clock::time_point{}) said_last_word = now;
    const auto grace = model_ == PcModel::qemu ? power_off_grace : Clock::duration::zero();
    if (now >= deadline || (last_word && now >= said_last_word + grace)) {
      process_->stop();
      report_ = parse_dos_report(read_file(debug_path));
      break;
    }
  }
  seconds_ = std::chrono::duration<double>(Clock::now() - started).count();

  const std::string name = pc_model_name(model_);
  if (report_.finished) return true;
  if (!report_.fault.empty()) {
    problem_ = "the small DOS stopped in " + name + ": " + report_.fault;
  } else if (!report_.booted) {
    problem_ = name + " did not boot the small DOS" + (ended ? " and ended: " : " within the time: ") +
               read_file(dir + "/model.err").substr(0, 2000);
  } else {
    problem_ = name + (ended ? " ended" : " was still running after " + std::to_string(timeout_seconds) + " s") +
               " with the DOS at step " + std::to_string(report_.steps.size()) +
               (report_.steps.empty() ? "" : " (" + report_.steps.back().command + ")");
  }
  return false;
}

std::vector<SerialEvent> bochs_serial_events(const std::string& log, uint32_t initial_rate) {
  // In socket mode: "...d[SER   ] com1: write byte [0x1b]", "...: read byte [0x06]" and
  // "...: baud rate set to 19200".
  std::vector<SerialEvent> events;
  uint32_t rate = initial_rate;
  const std::string write_note = "com1: write byte [0x";
  const std::string read_note = "com1: read byte [0x";
  const std::string rate_note = "com1: baud rate set to ";
  for (size_t at = log.find("com1: "); at != std::string::npos; at = log.find("com1: ", at + 1)) {
    const char* text = log.c_str() + at;
    if (log.compare(at, rate_note.size(), rate_note) == 0) {
      rate = static_cast<uint32_t>(std::strtoul(text + rate_note.size(), nullptr, 10));
    } else if (log.compare(at, write_note.size(), write_note) == 0) {
      events.push_back({true, static_cast<uint8_t>(std::strtoul(text + write_note.size(), nullptr, 16)), rate});
    } else if (log.compare(at, read_note.size(), read_note) == 0) {
      events.push_back({false, static_cast<uint8_t>(std::strtoul(text + read_note.size(), nullptr, 16)), rate});
    }
  }
  return events;
}
