// A string whose text ("Low;Mid;High") becomes the enumeration labels of a parameter's info, the
// first label naming the parameter's minimum. Models build one for each enumeration parameter.
#pragma once

#include "Pellix/DataModel/Objects/CCaptureString.h"
#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CParamTextEnumValueBuilderString : public CCaptureString
{
public:
	// The target is not owned and keeps borrowing this string's converter: give the target another
	// converter before destroying this string, or destroy the target first.
	explicit CParamTextEnumValueBuilderString(IParamInfo& target);

protected:
	void StoreValue(const char* text) override;

private:
	CEnumToText m_EnumToText;
	IParamInfo* m_Target;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
