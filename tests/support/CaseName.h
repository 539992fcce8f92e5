// The name of each case of a table-driven GoogleTest suite: its name field,
// so that a failing case reads as the table names it.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace brisvale::test {

struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

}  // namespace brisvale::test
