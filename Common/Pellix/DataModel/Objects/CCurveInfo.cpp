#include "Pellix/DataModel/Objects/CCurveInfo.h"

#include <cstring>
#include <utility>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

namespace
{

std::unique_ptr<char[]> CopyText(const char* text)
{
	if (text == nullptr)
		return nullptr;
	const std::size_t size = std::strlen(text) + 1;
	std::unique_ptr<char[]> copy(new char[size]);
	std::memcpy(copy.get(), text, size);
	return copy;
}

} // namespace

CCurveInfo::CCurveInfo(const char* name, const char* comment)
    : m_Name(CopyText(name)), m_Comment(CopyText(comment)), m_AxisListener(this, &CCurveInfo::OnAxisChanged)
{
	AttachAxisListener();
}

CCurveInfo::CCurveInfo(const char* name, const char* comment, const IConstParamInfo& xAxis,
                       const IConstParamInfo& yAxis, const Math::IFunction* defaultFunction)
    : m_XAxis(xAxis), m_YAxis(yAxis), m_Name(CopyText(name)), m_Comment(CopyText(comment)),
      m_AxisListener(this, &CCurveInfo::OnAxisChanged),
      m_DefaultFunction(defaultFunction != nullptr ? defaultFunction->Clone() : nullptr)
{
	AttachAxisListener();
}

CCurveInfo::CCurveInfo(const IConstCurveInfo& other)
    : m_Name(CopyText(other.GetName())), m_Comment(CopyText(other.GetComment())),
      m_AxisListener(this, &CCurveInfo::OnAxisChanged), m_DefaultFunction(other.GetDefaultFunction().Clone())
{
	m_XAxis.CopyFrom(other.GetXAxisInfo());
	m_YAxis.CopyFrom(other.GetYAxisInfo());
	AttachAxisListener();
}

CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(), IConstCurveInfo(), m_XAxis(other.m_XAxis), m_YAxis(other.m_YAxis),
      m_Name(CopyText(other.GetName())), m_Comment(CopyText(other.GetComment())),
      m_AxisListener(this, &CCurveInfo::OnAxisChanged),
      m_DefaultFunction(other.m_DefaultFunction ? other.m_DefaultFunction->Clone() : nullptr)
{
	AttachAxisListener();
}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& other)
{
	CopyFrom(other);
	return *this;
}

CCurveInfo& CCurveInfo::operator=(const IConstCurveInfo& other)
{
	CopyFrom(other);
	return *this;
}

CCurveInfo::~CCurveInfo()
{
	DetachAxisListener();
}

const Math::IFunction& CCurveInfo::GetDefaultFunction() const
{
	if (m_DefaultFunction)
		return *m_DefaultFunction;
	if (!m_DefaultConstant)
		m_DefaultConstant.reset(new Math::CConstantFunction(m_YAxis.GetDefault()));
	return *m_DefaultConstant;
}

void CCurveInfo::SetName(const char* name)
{
	// Copied before the old text goes: the argument may be that text.
	m_Name = CopyText(name);
	m_ChangedEvent.Notify();
}

void CCurveInfo::SetComment(const char* comment)
{
	m_Comment = CopyText(comment);
	m_ChangedEvent.Notify();
}

void CCurveInfo::SetXAxisInfo(const IConstParamInfo& axis)
{
	m_XAxis.CopyFrom(axis);
}

void CCurveInfo::SetYAxisInfo(const IConstParamInfo& axis)
{
	m_YAxis.CopyFrom(axis);
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& other)
{
	// Everything is read before anything is released, so the other info may be this one and its
	// default function may be this info's cached constant.
	std::unique_ptr<Math::IFunction> defaultFunction(other.GetDefaultFunction().Clone());
	std::unique_ptr<char[]> comment = CopyText(other.GetComment());
	std::unique_ptr<char[]> name = CopyText(other.GetName());

	// The axes' own events still reach their other listeners, but this info notifies once, below.
	DetachAxisListener();
	const IConstParamInfo& xAxis = other.GetXAxisInfo();
	const IConstParamInfo& yAxis = other.GetYAxisInfo();
	if (&xAxis != &m_XAxis)
		m_XAxis.CopyFrom(xAxis);
	if (&yAxis != &m_YAxis)
		m_YAxis.CopyFrom(yAxis);
	m_Comment = std::move(comment);
	m_Name = std::move(name);
	m_DefaultConstant.reset();
	m_DefaultFunction = std::move(defaultFunction);
	AttachAxisListener();
	m_ChangedEvent.Notify();
}

void CCurveInfo::OnAxisChanged()
{
	// References to the old constant die here; its users were told to clone.
	m_DefaultConstant.reset();
	m_ChangedEvent.Notify();
}

void CCurveInfo::AttachAxisListener()
{
	// Removing first keeps exactly one entry per axis.
	m_XAxis.GetChangedEvent().RemoveListener(&m_AxisListener);
	m_XAxis.GetChangedEvent().AddListener(&m_AxisListener);
	m_YAxis.GetChangedEvent().RemoveListener(&m_AxisListener);
	m_YAxis.GetChangedEvent().AddListener(&m_AxisListener);
}

void CCurveInfo::DetachAxisListener()
{
	m_XAxis.GetChangedEvent().RemoveListener(&m_AxisListener);
	m_YAxis.GetChangedEvent().RemoveListener(&m_AxisListener);
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
