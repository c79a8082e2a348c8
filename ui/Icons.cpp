#include "Icons.h"

namespace miravesk {

QIcon MakeToolbarIcon(ToolbarPicture) {
    return {};
}

QIcon MakeWindowIcon() {
    return {};
}

} // namespace miravesk
