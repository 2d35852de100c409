// The copyright line that every filter of the product reports in its product information.
#pragma once

namespace Pellix
{
namespace Audio
{
namespace DSP
{

// A static text; never null.
const char* GetProductCopyright();

} // namespace DSP
} // namespace Audio
} // namespace Pellix
