#include "Pellix/Audio/DSP/ProductCopyright.h"

namespace Pellix
{
namespace Audio
{
namespace DSP
{

const char* GetProductCopyright()
{
	return "Copyright (C) Norvane. All rights reserved.";
}

} // namespace DSP
} // namespace Audio
} // namespace Pellix
