// content/ and app/ build the farm out of its rooms, whose types live in namespace farm: their own
// namespaces see those names without a prefix.
#pragma once

namespace farm {}

namespace content {
using namespace farm;
}
namespace art {
using namespace farm;
}
namespace app {
using namespace farm;
}
