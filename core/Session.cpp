// SPDX-License-Identifier: GPL-3.0-or-later
// Everything one run of the program holds: the store, the Options, the three run lists and the run flags.
#include "core/Session.h"

#include "platform/SettingsBackend.h"

namespace core {

Session::Session(UserInterface& ui, platform::SettingsBackend& settings) : ui(ui), store(settings), targets(ui) {}

}  // namespace core
