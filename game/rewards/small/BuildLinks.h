#pragma once
// BuildLinks: the addresses a build is made with: the product name, the store page the rate
// prompt sends happy players to and the support address of the contact mail. Set with the
// CMake cache variables ROLL_PRODUCT_NAME, ROLL_APP_ID, ROLL_STORE_LINK and ROLL_SUPPORT_EMAIL.
#include <string>
#include <string_view>

namespace game::BuildLinks {

std::string_view productName();
std::string_view appId();
// The store's details page of the application: the store link followed by the app id.
std::string storePage();
std::string_view supportAddress();

}  // namespace game::BuildLinks
