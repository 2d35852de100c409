// Describes a string object (and the DSP side's output strings): name, comment and default text.
// Texts are never null; every setter notifies, also when the text is unchanged.
#pragma once

#include "Pellix/Core/CCharString.h"
#include "Pellix/DataModel/CObjectInfo.h"
#include "Pellix/DataModel/Objects/IConstStringInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CStringInfo : public CObjectInfo, public virtual IConstStringInfo
{
public:
	CStringInfo() = default;
	// Takes name and comment only; the default text starts empty.
	explicit CStringInfo(const IConstStringInfo& other);
	// A full copy, default text included, so that collections of descriptions keep it.
	CStringInfo(const CStringInfo& other);
	CStringInfo& operator=(const CStringInfo& other);
	CStringInfo& operator=(const IConstStringInfo& other);

	const char* GetDefaultValue() const override { return m_DefaultValue; }
	void SetDefaultValue(const char* text);

	using CObjectInfo::CopyFrom;
	// Name, comment and default text, then one notification.
	void CopyFrom(const IConstStringInfo& other);

private:
	Core::CCharString m_DefaultValue;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
