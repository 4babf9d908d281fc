#include "platform/internal/machine.h"

#include <string>

namespace platform {
namespace {
Machine* running = nullptr;
}

Machine::Machine(const MachineSetup& setup, const FrontFactory& make_front)
    : kind_(setup.kind),
      arguments_(setup.arguments),
      adapter_(setup.adapter_path.empty() ? Adapter::DefaultPath() : setup.adapter_path,
               setup.kind == ProgramKind::kInteractive ? Adapter::Access::kExclusive
                                                       : Adapter::Access::kShared),
      trace_(setup.trace_path),
      bios_(adapter_, trace_),
      front_(make_front(*this)),
      console_font_(OpenConsoleFont(setup.console, front_->TerminalFd())),
      speaker_(std::make_unique<Speaker>(*front_, trace_)),
      console_(std::make_unique<Console>(setup.kind == ProgramKind::kInteractive
                                             ? Console::Sink::kScreen
                                             : Console::Sink::kHostOutput,
                                         adapter_, bios_, *front_)) {
  bios_.MirrorInto(console_font_.get());
}

Machine::~Machine() {
  bios_.MirrorInto(nullptr);
  if (running == this) running = nullptr;
}

void Machine::Finish(int code) {
  if (finished_) return;
  finished_ = true;
  speaker_->Off();
  trace_.Line("exit " + std::to_string(code));
  front_->Finish();
}

Machine& machine() { return *running; }

ScopedMachine::ScopedMachine(Machine& machine) : previous_(running) { running = &machine; }
ScopedMachine::~ScopedMachine() { running = previous_; }

std::vector<std::string> CommandTailWords(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    std::string word;
    for (const char* c = argv[i];; ++c) {
      if (*c == '\0' || *c == ' ' || *c == '\t') {
        if (!word.empty()) words.push_back(word);
        word.clear();
        if (*c == '\0') break;
      } else {
        word += *c;
      }
    }
  }
  return words;
}

}  // namespace platform
