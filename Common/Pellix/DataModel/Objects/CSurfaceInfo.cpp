/*
 * Implements the surface info declared in CSurfaceInfo.h, which owns its own copies of the name
 * and comment and holds three axis infos. One listener command, m_AxisListener, is registered on
 * each axis's changed event and forwards any axis change into this info's changed event. Every
 * constructor registers it and the destructor removes it. CopyFrom takes it off while it copies
 * the axes, so that the surface announces the whole copy once rather than once per axis.
 */
#include "Pellix/DataModel/Objects/CSurfaceInfo.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

namespace
{

// Gives null for null, else a new[] copy that includes the terminator: "ab" has size 3.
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

// The listener is bound to this object; the body then registers it on the three default axes.
CSurfaceInfo::CSurfaceInfo(const char* name, const char* comment)
    : m_Name(CopyText(name)), m_Comment(CopyText(comment)), m_AxisListener(this, &CSurfaceInfo::OnAxisChanged)
{
	AttachAxisListener();
}

CSurfaceInfo::CSurfaceInfo(const IConstSurfaceInfo& other)
    : m_XAxis(other.GetXAxisInfo()), m_YAxis(other.GetYAxisInfo()), m_ZAxis(other.GetZAxisInfo()),
      m_Name(CopyText(other.GetName())), m_Comment(CopyText(other.GetComment())),
      m_AxisListener(this, &CSurfaceInfo::OnAxisChanged)
{
	AttachAxisListener();
}

// The changed event is default-constructed here, so the listeners of the other info are not
// carried over. Only this object's own listener is registered on the copied axes.
CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& other)
    : IConstObjectInfo(), IConstSurfaceInfo(), m_XAxis(other.m_XAxis), m_YAxis(other.m_YAxis),
      m_ZAxis(other.m_ZAxis), m_Name(CopyText(other.GetName())), m_Comment(CopyText(other.GetComment())),
      m_AxisListener(this, &CSurfaceInfo::OnAxisChanged)
{
	AttachAxisListener();
}

CSurfaceInfo& CSurfaceInfo::operator=(const CSurfaceInfo& other)
{
	CopyFrom(other);
	return *this;
}

CSurfaceInfo& CSurfaceInfo::operator=(const IConstSurfaceInfo& other)
{
	CopyFrom(other);
	return *this;
}

// Takes the listener off all three axis events so that none of them keeps an entry for this
// object.
CSurfaceInfo::~CSurfaceInfo()
{
	DetachAxisListener();
}

void CSurfaceInfo::SetName(const char* name)
{
	// Copied before the old text goes: the argument may be that text.
	m_Name = CopyText(name);
	m_ChangedEvent.Notify();
}

void CSurfaceInfo::SetComment(const char* comment)
{
	m_Comment = CopyText(comment);
	m_ChangedEvent.Notify();
}

// The axis's CopyFrom fires the axis's event, which reaches OnAxisChanged. That is how this info
// notifies, with no call here.
void CSurfaceInfo::SetXAxisInfo(const IConstParamInfo& axis)
{
	m_XAxis.CopyFrom(axis);
}

void CSurfaceInfo::SetYAxisInfo(const IConstParamInfo& axis)
{
	m_YAxis.CopyFrom(axis);
}

void CSurfaceInfo::SetZAxisInfo(const IConstParamInfo& axis)
{
	m_ZAxis.CopyFrom(axis);
}

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& other)
{
	// Texts are copied before the old ones go, so the other info may be this one.
	std::unique_ptr<char[]> comment = CopyText(other.GetComment());
	std::unique_ptr<char[]> name = CopyText(other.GetName());

	// The axes' own events still reach their other listeners, but this info notifies once, below.
	DetachAxisListener();
	const IConstParamInfo& xAxis = other.GetXAxisInfo();
	const IConstParamInfo& yAxis = other.GetYAxisInfo();
	const IConstParamInfo& zAxis = other.GetZAxisInfo();
	// When the other info is this one, each axis would be copied onto itself, so that copy is
	// skipped.
	if (&xAxis != &m_XAxis)
		m_XAxis.CopyFrom(xAxis);
	if (&yAxis != &m_YAxis)
		m_YAxis.CopyFrom(yAxis);
	if (&zAxis != &m_ZAxis)
		m_ZAxis.CopyFrom(zAxis);
	// The new texts replace the old ones only after the axes are copied, and the old texts are
	// freed here.
	m_Comment = std::move(comment);
	m_Name = std::move(name);
	AttachAxisListener();
	m_ChangedEvent.Notify();
}

void CSurfaceInfo::OnAxisChanged()
{
	m_ChangedEvent.Notify();
}

void CSurfaceInfo::AttachAxisListener()
{
	// Removing first keeps exactly one entry per axis.
	for (CParamInfo* axis : {&m_XAxis, &m_YAxis, &m_ZAxis})
	{
		// Removing first means that attaching twice, as CopyFrom does after a detach, still leaves
		// one entry per axis.
		axis->GetChangedEvent().RemoveListener(&m_AxisListener);
		axis->GetChangedEvent().AddListener(&m_AxisListener);
	}
}

void CSurfaceInfo::DetachAxisListener()
{
	for (CParamInfo* axis : {&m_XAxis, &m_YAxis, &m_ZAxis})
		axis->GetChangedEvent().RemoveListener(&m_AxisListener);
}

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
