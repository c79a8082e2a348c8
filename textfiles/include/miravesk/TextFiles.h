#pragma once

namespace miravesk {} // namespace miravesk
