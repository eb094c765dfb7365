// Resources bound to the program: found by type and id, the table bound last
// first.
#include <gtest/gtest.h>

#include "pm/base/dosres.h"

namespace {

const int kA = 1, kB = 2, kC = 3;
const RESOURCE kProgram[] = {{RT_DIALOG, 800, &kA}, {RT_MENU, 800, &kB}};
const RESOURCE kTest[] = {{RT_DIALOG, 800, &kC}};

const void* Get(ULONG type, ULONG id, APIRET* rc = nullptr) {
  const void* p = &kA;  // must be overwritten
  const APIRET r = DosGetResource(0, type, id, &p);
  if (rc) *rc = r;
  return p;
}

TEST(DosResources, FoundByTypeAndIdWithTheLastBoundTableFirst) {
  ASSERT_EQ(DosBindResources(kProgram, 2), NO_ERROR);
  EXPECT_EQ(Get(RT_DIALOG, 800), &kA);
  EXPECT_EQ(Get(RT_MENU, 800), &kB);

  ASSERT_EQ(DosBindResources(kTest, 1), NO_ERROR);
  EXPECT_EQ(Get(RT_DIALOG, 800), &kC);
  EXPECT_EQ(Get(RT_MENU, 800), &kB);
  // Binding the program's table again does not put it in front.
  ASSERT_EQ(DosBindResources(kProgram, 2), NO_ERROR);
  EXPECT_EQ(Get(RT_DIALOG, 800), &kC);

  EXPECT_EQ(DosUnbindResources(kTest), NO_ERROR);
  EXPECT_EQ(Get(RT_DIALOG, 800), &kA);
  EXPECT_EQ(DosUnbindResources(kTest), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosUnbindResources(kProgram), NO_ERROR);

  APIRET rc = 0;
  EXPECT_EQ(Get(RT_DIALOG, 800, &rc), nullptr);
  EXPECT_EQ(rc, ERROR_RESOURCE_NOT_FOUND);
}

TEST(DosResources, RefusesOtherModulesAndNullArguments) {
  const void* p = nullptr;
  EXPECT_EQ(DosGetResource(5, RT_DIALOG, 800, &p), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosGetResource(0, RT_DIALOG, 800, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosBindResources(nullptr, 1), ERROR_INVALID_PARAMETER);
}

}  // namespace
