#include "tests/support/test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/fronts/script_front.h"
#include "platform/internal/devices/screen_dump.h"
#include "platform/internal/devices/vga_renderer.h"

extern char** environ;

namespace test_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "glyphcraft-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests make files read-only; the owner can still remove them once the folder is writable.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream data;
  data << in.rdbuf();
  return data.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::string ProgramPath(const std::string& name) {
  return name.find('/') != std::string::npos ? name : std::string(GLYPHCRAFT_BUILD_DIR) + "/" + name;
}

ProcessResult RunProcess(const Run& run) {
  std::string script_path = run.adapter + "-script";
  WriteFile(script_path, run.script);
  std::vector<std::string> settings = {"GLYPHCRAFT_FRONT=script:" + script_path,
                                       "GLYPHCRAFT_ADAPTER=" + run.adapter};
  if (!run.trace.empty()) settings.push_back("GLYPHCRAFT_TRACE=" + run.trace);
  for (const auto& setting : run.env) {
    const std::string prefix = setting.first + "=";
    std::erase_if(settings, [&prefix](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    settings.push_back(prefix + setting.second);
  }

  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    if (text.rfind("GLYPHCRAFT_", 0) != 0) environment.push_back(text);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());

  std::string program = ProgramPath(run.program);
  std::vector<char*> argv = {program.data()};
  std::vector<std::string> args = run.args;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    int null_input = open("/dev/null", O_RDONLY);
    dup2(null_input, 0);
    if (!run.cwd.empty() && chdir(run.cwd.c_str()) != 0) _exit(126);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);

  ProcessResult result;
  bool killed = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeout_s);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Said where every failure message shows it, so that a killed run is never taken for a crash.
  if (killed) {
    result.err += "\n[" + program + " was still running after " + std::to_string(run.timeout_s) +
                  " s and was killed]\n";
  }
  return result;
}

std::string Dump::Row(int row) const {
  std::string line;
  for (const std::string& cell : text[row - 1]) line += cell;
  return line;
}

Dump ParseDump(const std::string& dump) {
  Dump parsed;
  std::istringstream lines(dump);
  std::string line;
  for (int row = 0; row < 25 && std::getline(lines, line); ++row) {
    std::vector<std::string> cells;
    for (size_t at = 0; at < line.size();) {
      size_t length = 1;
      unsigned char lead = static_cast<unsigned char>(line[at]);
      if (lead >= 0xF0) length = 4;
      else if (lead >= 0xE0) length = 3;
      else if (lead >= 0xC0) length = 2;
      cells.push_back(line.substr(at, length));
      at += length;
    }
    parsed.text.push_back(cells);
  }
  std::getline(lines, line);  // the empty line
  for (int row = 0; row < 25 && std::getline(lines, line); ++row) {
    std::vector<uint8_t> attributes;
    for (size_t at = 0; at + 1 < line.size(); at += 2) {
      attributes.push_back(static_cast<uint8_t>(std::stoi(line.substr(at, 2), nullptr, 16)));
    }
    parsed.attribute.push_back(attributes);
  }
  std::getline(lines, parsed.cursor);
  std::getline(lines, parsed.mouse);
  return parsed;
}

TestMachine::TestMachine(const std::string& script, platform::ProgramKind kind) {
  std::string script_path = dir_.File("script");
  WriteFile(script_path, script);
  platform::MachineSetup setup;
  setup.kind = kind;
  setup.adapter_path = dir_.File("adapter");
  machine_ = std::make_unique<platform::Machine>(setup, [script_path](platform::Machine& m) {
    return std::make_unique<platform::ScriptFront>(m, script_path);
  });
  running_ = std::make_unique<platform::ScopedMachine>(*machine_);
}

TestMachine::~TestMachine() = default;

uint8_t TestMachine::Char(int column, int row) {
  return machine_->adapter().video()[2 * ((row - 1) * 80 + column - 1)];
}

uint8_t TestMachine::Attr(int column, int row) {
  return machine_->adapter().video()[2 * ((row - 1) * 80 + column - 1) + 1];
}

std::string TestMachine::Dump() {
  return platform::ScreenDump(machine_->adapter(), machine_->mouse().column(), machine_->mouse().row());
}

int ExitCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const platform::ProcessExit& exit) {
    return exit.code;
  }
  return -1;
}

// The PC colour whose VGA colour is nearest to `rgb` (0xRRGGBB).
int PcColourNearest(uint32_t rgb) {
  int best = 0;
  long best_distance = -1;
  for (int colour = 0; colour < 16; ++colour) {
    long distance = 0;
    for (int shift : {16, 8, 0}) {
      long step = static_cast<long>(rgb >> shift & 0xFF) -
                  static_cast<long>(platform::kVgaPalette[colour] >> shift & 0xFF);
      distance += step * step;
    }
    if (best_distance < 0 || distance < best_distance) {
      best = colour;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace test_support
