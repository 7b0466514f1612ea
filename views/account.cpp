/*
 * Builds the account screen: a status panel for both sign-in states, a sign-in form while the
 * device is not linked, and a panel that opens the web account centre. It reads ClientState and
 * hands presses to Intents. The form's slots point at the controller's own fields, so those must
 * outlive the returned tree. The typed identity is read here just to warn about hidden characters
 * and is not changed.
 */
#include "ui/shown_text.hpp"
#include "views/builders.hpp"
#include "views/screens.hpp"

namespace veltrano::views {

namespace {

// `kind` is what sets a text field apart from a password field, since both arrive as a plain
// TextField pointer.
ui::Node field_slot(ui::TextField* field, ui::SlotKind kind, std::string label, std::string hint) {
    ui::Node slot;
    slot.kind = ui::Kind::slot;
    slot.slot_kind = kind;
    slot.text_field = field;
    slot.slot_style = ui::SlotStyle{std::move(label), std::move(hint), 11, theme::OUTLINE, theme::CYAN, theme::PANEL_ALT, 14, ""};
    return slot;
}

ui::Node checkbox_slot(ui::Checkbox* box, std::string label) {
    ui::Node slot;
    slot.kind = ui::Kind::slot;
    slot.slot_kind = ui::SlotKind::checkbox;
    slot.checkbox = box;
    slot.slot_style.label = std::move(label);
    return slot;
}

// Names what the identity field holds that would not show as it is; empty when nothing.
std::string identity_note(const std::string& identity) {
    // Control characters are not written out here: account() passes the note through
    // reveal_controls for the field's description, and txt() does the same for the amber line.
    if (!ui::has_hidden_controls(identity)) return {};
    return "보이지 않는 제어 문자가 들어 있습니다: " + ui::one_line(identity);
}

}  // namespace

ui::Node account(const ClientState& s, const Intents& i) {
    const bool signed_in = linked(s);
    std::vector<ui::Node> blocks;
    if (!s.bridge_available) blocks.push_back(offline(s));

    const std::string status_line = s.status.status.value_or(s.bridge_available ? "연결 대기" : "오프라인");
    ui::Node heading_words = ui::column({txt(signed_in ? "기기 인증 완료" : "기기 인증", 19, theme::WHITE, true),
                                         txt(status_line, 12, signed_in ? theme::GREEN : theme::MUTED)},
                                        3);
    heading_words.expand = true;
    ui::Node buttons = ui::row(
        {action("상태 새로고침", i.refresh_account, {.icon = "REFRESH", .disabled = !can_ask(s)}),
         action("로그아웃", i.sign_out, {.icon = "LOGOUT", .disabled = !can_ask(s) || !signed_in})},
        9);
    buttons.wrap = true;
    buttons.run_spacing = 9;
    // panel() names its box from a leading bold text. This one leads with a row, so it comes back
    // with an empty label and has to be named afterwards, in the same words as the heading.
    ui::Node status_panel = panel(
        {ui::row({ui::icon("SHIELD_OUTLINED", signed_in ? theme::GREEN : theme::CYAN, 29), std::move(heading_words)}, 12),
         ui::responsive_row({key_value("계정", s.status.identity.value_or("로그인 전")),
                             key_value("인증 상태", signed_in ? "활성" : "비활성", signed_in ? theme::GREEN : theme::AMBER)},
                            10, 10),
         std::move(buttons)});
    // Its title stands beside the shield, not first.
    status_panel.label = signed_in ? "기기 인증 완료" : "기기 인증";
    blocks.push_back(std::move(status_panel));

    if (!signed_in) {
        // The controller's own controls: what the user typed survives every render.
        std::vector<ui::Node> form{txt("VELTRANO 로그인", 18, theme::WHITE, true),
                                   field_slot(i.identity, ui::SlotKind::text_field, "이메일 또는 사용자명", "VELTRANO 계정")};
        // The field keeps and sends its text as it is, so the characters that would reorder or hide in
        // it are named beside it, with the text written out.
        if (const std::string note = identity_note(i.identity->text()); !note.empty()) {
            // This must come before the next push_back: form.back() is still the identity slot
            // here, and afterwards it would be the amber line.
            form.back().slot_style.description = ui::reveal_controls(note);
            form.push_back(txt(note, 12, theme::AMBER));
        }
        // Appended after the identity field and its note, so the note stays directly under the
        // field it speaks of.
        for (ui::Node& control : std::vector<ui::Node>{
                 field_slot(i.password, ui::SlotKind::password_field, "비밀번호", ""),
                 checkbox_slot(i.remember, "이 PC에서 로그인 유지 (30일, 비밀번호는 저장하지 않음)"),
                 action("보안 로그인", i.sign_in, {.icon = "LOGIN", .primary = true, .disabled = !can_ask(s)}),
                 txt("비밀번호는 저장하거나 로그에 남기지 않습니다.", 11, theme::MUTED)}) {
            form.push_back(std::move(control));
        }
        blocks.push_back(panel(std::move(form)));
    }

    // Takes no disabled flag, so the button stays enabled while the bridge is away.
    blocks.push_back(panel({txt("계정 센터", 17, theme::WHITE, true),
                            action("웹 계정 센터 열기", i.open_portal, {.icon = "OPEN_IN_NEW"})}));
    return ui::column(std::move(blocks), 16);
}

}  // namespace veltrano::views
