#include "Pellix/DataModel/Objects/CParamTextEnumValueBuilderString.h"

#include <climits>
#include <cmath>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

namespace
{

// The value the first label names: the minimum rounded half up. A NaN or huge minimum is not
// converted as is (undefined); it becomes a value that no label reaches.
int GetFirstValue(float min)
{
	const double first = std::trunc(static_cast<double>(min + 0.5f));
	if (!(first >= static_cast<double>(INT_MIN) && first <= static_cast<double>(INT_MAX)))
		return first < 0.0 ? INT_MIN : INT_MAX;
	return static_cast<int>(first);
}

} // namespace

CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo& target) : m_Target(&target) {}

void CParamTextEnumValueBuilderString::StoreValue(const char* text)
{
	CCaptureString::StoreValue(text);
	m_EnumToText.SetLabels(GetValue(), GetFirstValue(m_Target->GetMin()));
	m_Target->SetValueToText(&m_EnumToText, false);
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
