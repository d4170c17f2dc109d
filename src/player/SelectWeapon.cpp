#include "SelectWeapon.h"

SelectWeapon::SelectWeapon(int32_t kind_) {
    kind = kind_;
    groupId = TaskGroup::SelectWeapon;
}
