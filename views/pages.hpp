/*
 * Parallel arrays of navigation labels, icon names and headlines: one tab index reads all three,
 * so reorder them together, along with screen() and the numbers passed to go_to.
 */
#pragma once
// The five screens, in navigation order.

#include <array>
#include <string>

namespace veltrano::views {

inline const std::array<std::string, 5> PAGES{"홈", "게임 관리", "패치", "계정 센터", "설정"};
inline const std::array<std::string, 5> NAV_ICONS{"DASHBOARD_OUTLINED", "SPORTS_ESPORTS", "DOWNLOAD_OUTLINED",
                                                  "ACCOUNT_CIRCLE_OUTLINED", "SETTINGS_OUTLINED"};
inline const std::array<std::string, 5> TITLES{"통합 제어 센터", "게임 설치 탐색", "서명된 패치 관리", "계정과 기기 인증",
                                               "클라이언트 환경 설정"};

}  // namespace veltrano::views
