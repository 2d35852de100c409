// Describes a surface (and the DSP side's output surfaces): name, comment and an X, a Y and a Z
// axis. Any change of an axis, also one made in place, fires this info's changed event.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/IConstSurfaceInfo.h"

#include <memory>

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CSurfaceInfo : public virtual IConstSurfaceInfo
{
public:
	// Null texts stay absent. The three axes are real, with empty texts and range [0, 0].
	explicit CSurfaceInfo(const char* name = nullptr, const char* comment = nullptr);
	explicit CSurfaceInfo(const IConstSurfaceInfo& other);
	CSurfaceInfo(const CSurfaceInfo& other);
	CSurfaceInfo& operator=(const CSurfaceInfo& other);
	CSurfaceInfo& operator=(const IConstSurfaceInfo& other);
	~CSurfaceInfo() override;

	// Null when absent.
	const char* GetName() const override { return m_Name.get(); }
	const char* GetComment() const override { return m_Comment.get(); }
	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

	const CParamInfo& GetXAxisInfo() const override { return m_XAxis; }
	const CParamInfo& GetYAxisInfo() const override { return m_YAxis; }
	const CParamInfo& GetZAxisInfo() const override { return m_ZAxis; }
	CParamInfo& GetXAxisInfo() { return m_XAxis; }
	CParamInfo& GetYAxisInfo() { return m_YAxis; }
	CParamInfo& GetZAxisInfo() { return m_ZAxis; }

	// Always notify, also when the text is unchanged.
	void SetName(const char* name);
	void SetComment(const char* comment);
	// The axis notifies once, and so does this info.
	void SetXAxisInfo(const IConstParamInfo& axis);
	void SetYAxisInfo(const IConstParamInfo& axis);
	void SetZAxisInfo(const IConstParamInfo& axis);
	// Notifies once.
	void CopyFrom(const IConstSurfaceInfo& other);

private:
	void OnAxisChanged();
	void AttachAxisListener();
	void DetachAxisListener();

	CParamInfo m_XAxis;
	CParamInfo m_YAxis;
	CParamInfo m_ZAxis;
	std::unique_ptr<char[]> m_Name;
	std::unique_ptr<char[]> m_Comment;
	mutable Core::CEventProvider m_ChangedEvent;
	Core::TCommand<CSurfaceInfo> m_AxisListener;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
