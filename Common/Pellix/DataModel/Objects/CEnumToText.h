// Value text of an enumeration: label i of a ";"-separated list names the value first + i; every
// other value reads "Out Of Bounds".
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/TDynamicVector.h"
#include "Pellix/DataModel/Objects/IParamValueToText.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CEnumToText : public virtual IParamValueToText
{
public:
	// Empty pieces are labels too ("a;;b" has three); an empty or null list has none.
	explicit CEnumToText(const char* labels = nullptr, int firstValue = 0);

	// Rounds half up; NaN and values far outside the labels read "Out Of Bounds".
	void ToText(char*& text, float value) const override;
	IParamValueToText* Clone() const override;

	void SetLabels(const char* labels, int firstValue);

private:
	Core::TDynamicVector<Core::CCharString> m_Labels;
	int m_FirstValue;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
