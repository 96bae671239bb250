#pragma once

#include <string>

// Each of these is defined by the assembly that it is named after, and gives the release of that
// assembly's own code after those of the ones below it: "PBLib 2, DataBase 2".
namespace sample {

std::string DescribePBLib();
std::string DescribeDataBase();
std::string DescribeCombat();
std::string DescribeHotfix();

int HotfixRelease();

}  // namespace sample
