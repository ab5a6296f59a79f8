/*
 * Builds the developer console's window anew each frame: the widgets read the shared console model
 * and write the user's changes straight back to it, so nothing is kept here between frames. A
 * pressed command button is first reported to the injection journal and then run by the model.
 */
#include "engine/window/debug_console_panel.h"

#include <array>
#include <cstdio>
#include <cstring>

#include <imgui.h>

#include "engine/input/injection_journal.h"
#include "engine/ui/debug_console_model.h"
#include "engine/window/overlay.h"

namespace eng::window {

namespace {
// Levels other than error and warning share the near-white default.
ImVec4 LineColour(log::Level level) {
    switch (level) {
        case log::Level::error:
            return {1.0f, 0.45f, 0.4f, 1.0f};
        case log::Level::warning:
            return {1.0f, 0.85f, 0.35f, 1.0f};
        default:
            return {0.92f, 0.92f, 0.92f, 1.0f};
    }
}
}  // namespace

void draw_debug_console(Overlay& overlay) {
    ui::debug::ConsoleModel& c = ui::debug::console();
    if (!c.open || !overlay.in_frame()) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.03f, display.y * 0.03f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x * 0.94f, display.y * 0.55f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // `Begin` returns false when the window is collapsed or fully clipped; ImGui still needs the
    // matching `End`.
    if (!ImGui::Begin("Debug console", &c.open)) {
        ImGui::End();
        return;
    }
    ImGui::Text("FPS: %04.1f   AVG: %04.1f", static_cast<double>(c.fps), static_cast<double>(c.average_fps));
    if (!c.commands().empty()) {
        ImGui::Separator();
        std::size_t i = 0;
        for (const auto& cmd : c.commands()) {
            const std::string caption = cmd.key.empty() ? cmd.name : cmd.name + " [" + cmd.key + "]";
            // Two buttons to a row: 0 and 2 start a row, 1 and 3 join the one before.
            if (i++ % 2 == 1) ImGui::SameLine();
            // `i` has already moved past this button, so the journal gets `i - 1`: the third
            // button reports 2.
            if (ImGui::Button(caption.c_str())) {
                // Input from outside like a key's: a recorded session runs the command again.
                input::report_injection(
                    {.kind = input::InjectionKind::console_command, .code = static_cast<int>(i - 1)});
                const std::string name = cmd.name;  // the command may change the list
                c.run(name);
                // Stops the loop, because the range being walked may no longer be valid after the
                // command.
                break;
            }
        }
    }
    ImGui::Separator();
    ImGui::Checkbox("info", &c.show_info);
    ImGui::SameLine();
    ImGui::Checkbox("warnings", &c.show_warnings);
    ImGui::SameLine();
    ImGui::Checkbox("errors", &c.show_errors);
    std::array<char, 128> filter{};
    // ImGui edits a fixed buffer, so the box shows at most 127 characters; the model's filter is
    // replaced only when the user edits it.
    std::snprintf(filter.data(), filter.size(), "%s", c.text_filter.c_str());
    if (ImGui::InputText("filter", filter.data(), filter.size())) c.text_filter = filter.data();
    ImGui::SameLine();
    if (ImGui::Button("clear")) c.clear_lines();
    ImGui::BeginChild("log", ImVec2(0, 0), true);
    for (const auto& line : c.lines()) {
        if (!c.passes(line)) continue;
        ImGui::PushStyleColor(ImGuiCol_Text, LineColour(line.level));
        // The text goes in as an argument, so a percent sign in a log line is printed as it is.
        ImGui::TextWrapped("%s%s",
                           line.level == log::Level::error     ? "E: "
                           : line.level == log::Level::warning ? "W: "
                                                               : "",
                           line.text.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace eng::window
