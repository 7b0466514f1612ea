// Only Windows keeps one client per session.

#include "app/single_instance.hpp"

namespace veltrano {

SingleInstance::SingleInstance() = default;
SingleInstance::~SingleInstance() = default;

}  // namespace veltrano
