// Describes a curve (and the DSP side's output curves): name, comment, an X and a Y axis and a
// default function; without an explicit default, a constant at the Y axis default stands in.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/IConstCurveInfo.h"
#include "Pellix/Math/CConstantFunction.h"

#include <memory>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CCurveInfo : public virtual IConstCurveInfo
{
public:
	// Null texts stay absent. Both axes are real, with empty texts and range [0, 0].
	explicit CCurveInfo(const char* name = nullptr, const char* comment = nullptr);
	// The axes copy the given descriptions; a given default function is cloned.
	CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xAxis,
	           const IConstParamInfo& yAxis, const Math::IFunction* defaultFunction);
	// Always ends with an explicit default: a clone of whatever the other hands out.
	explicit CCurveInfo(const IConstCurveInfo& other);
	// Keeps the other's explicit default only; without one the copy's constant follows its own Y axis.
	CCurveInfo(const CCurveInfo& other);
	CCurveInfo& operator=(const CCurveInfo& other);
	CCurveInfo& operator=(const IConstCurveInfo& other);
	~CCurveInfo() override;

	// Null when absent.
	const char* GetName() const override { return m_Name.get(); }
	const char* GetComment() const override { return m_Comment.get(); }
	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

	const CParamInfo& GetXAxisInfo() const override { return m_XAxis; }
	const CParamInfo& GetYAxisInfo() const override { return m_YAxis; }
	// In-place changes of an axis reach this info like SetXAxisInfo and SetYAxisInfo do.
	CParamInfo& GetXAxisInfo() { return m_XAxis; }
	CParamInfo& GetYAxisInfo() { return m_YAxis; }
	const Math::IFunction& GetDefaultFunction() const override;

	// Always notify, also when the text is unchanged.
	void SetName(const char* name);
	void SetComment(const char* comment);
	// The axis notifies once, and so does this info.
	void SetXAxisInfo(const IConstParamInfo& axis);
	void SetYAxisInfo(const IConstParamInfo& axis);
	// Notifies once.
	void CopyFrom(const IConstCurveInfo& other);

private:
	void OnAxisChanged();
	void AttachAxisListener();
	void DetachAxisListener();

	CParamInfo m_XAxis;
	CParamInfo m_YAxis;
	std::unique_ptr<char[]> m_Name;
	std::unique_ptr<char[]> m_Comment;
	mutable Core::CEventProvider m_ChangedEvent;
	Core::TCommand<CCurveInfo> m_AxisListener;
	std::unique_ptr<Math::IFunction> m_DefaultFunction;
	// Made on demand from a const reader, dropped at every axis change.
	mutable std::unique_ptr<Math::CConstantFunction> m_DefaultConstant;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
