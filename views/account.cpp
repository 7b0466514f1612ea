#include "controller/veltrano_ui.hpp"
#include "views/builders.hpp"

namespace veltrano {

using namespace views;

namespace {

ui::Node field_slot(ui::TextField& field, ui::SlotKind kind, std::string label, std::string hint) {
    ui::Node slot;
    slot.kind = ui::Kind::slot;
    slot.slot_kind = kind;
    slot.text_field = &field;
    slot.slot_style = ui::SlotStyle{std::move(label), std::move(hint), 11, theme::OUTLINE, theme::CYAN, theme::PANEL_ALT, 14};
    return slot;
}

ui::Node checkbox_slot(ui::Checkbox& box, std::string label) {
    ui::Node slot;
    slot.kind = ui::Kind::slot;
    slot.slot_kind = ui::SlotKind::checkbox;
    slot.checkbox = &box;
    slot.slot_style.label = std::move(label);
    return slot;
}

}  // namespace

ui::Node VeltranoUI::_account() const {
    const bool signed_in = linked();
    std::vector<ui::Node> blocks;
    if (!available()) blocks.push_back(_offline());

    const Json& own_status = field(status, "status");
    const std::string status_line = is_set(own_status) ? display_text(own_status) : available() ? "연결 대기" : "오프라인";
    ui::Node heading_words = ui::column({txt(signed_in ? "기기 인증 완료" : "기기 인증", 19, theme::WHITE, true),
                                         txt(status_line, 12, signed_in ? theme::GREEN : theme::MUTED)},
                                        3);
    heading_words.expand = true;
    const Json& name = field(status, "identity");
    ui::Node buttons = ui::row({action("상태 새로고침", on_press(&VeltranoUI::refresh_account), "REFRESH", false, busy || !available()),
                                action("로그아웃", on_press(&VeltranoUI::sign_out), "LOGOUT", false, busy || !signed_in)},
                               9);
    buttons.wrap = true;
    buttons.run_spacing = 9;
    blocks.push_back(panel(
        {ui::row({ui::icon("SHIELD_OUTLINED", signed_in ? theme::GREEN : theme::CYAN, 29), std::move(heading_words)}, 12),
         ui::responsive_row({key_value("계정", is_set(name) ? display_text(name) : "로그인 전"),
                             key_value("인증 상태", signed_in ? "활성" : "비활성", signed_in ? theme::GREEN : theme::AMBER)},
                            10, 10),
         std::move(buttons)}));

    if (!signed_in) {
        // The controller's own controls: what the user typed survives every render.
        auto& self = const_cast<VeltranoUI&>(*this);
        blocks.push_back(panel({txt("VELTRANO 로그인", 18, theme::WHITE, true),
                                field_slot(self.identity, ui::SlotKind::text_field, "이메일 또는 사용자명", "VELTRANO 계정"),
                                field_slot(self.password, ui::SlotKind::password_field, "비밀번호", ""),
                                checkbox_slot(self.remember, "이 PC에서 로그인 유지 (30일, 비밀번호는 저장하지 않음)"),
                                action("보안 로그인", on_press(&VeltranoUI::sign_in), "LOGIN", true, busy || !available()),
                                txt("비밀번호는 저장하거나 로그에 남기지 않습니다.", 11, theme::MUTED)}));
    }

    blocks.push_back(panel({txt("계정 센터", 17, theme::WHITE, true),
                            action("웹 계정 센터 열기", on_press(&VeltranoUI::open_portal), "OPEN_IN_NEW")}));
    return ui::column(std::move(blocks), 16);
}

}  // namespace veltrano
