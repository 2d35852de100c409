// The parameter description of the data model and of the DSP side. Texts are owned copies and
// stay null when not given; the range is not checked here (values are clamped by their objects).
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/TOwnership.h"
#include "Pellix/DataModel/Objects/IParamInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

class CParamInfo : public virtual IParamInfo
{
public:
	// A null converter is replaced by an owned default one chosen by the type: "%.0f" for
	// boolean, integer and trigger, "%.2f" otherwise. The type's later changes keep the converter.
	explicit CParamInfo(int type = kParamTypeReal, const char* name = nullptr, const char* unit = nullptr,
	                    const char* comment = nullptr, IParamValueToText* converter = nullptr,
	                    float min = 0.0f, float max = 0.0f, float defaultValue = 0.0f, bool owned = true);
	// Copies own a clone of the source's converter and do not depend on the source afterwards.
	CParamInfo(const CParamInfo& other);
	explicit CParamInfo(const IConstParamInfo& other);
	CParamInfo& operator=(const CParamInfo& other);
	CParamInfo& operator=(const IConstParamInfo& other);
	~CParamInfo() override;

	const char* GetName() const override { return m_Name; }
	const char* GetComment() const override { return m_Comment; }
	Core::IEventProvider& GetChangedEvent() const override { return m_ChangedEvent; }

	int GetType() const override { return m_Type; }
	const char* GetUnit() const override { return m_Unit; }
	IParamValueToText* GetValueToText() const override { return m_Converter.Get(); }
	float GetMin() const override { return m_Min; }
	float GetDefault() const override { return m_Default; }
	float GetMax() const override { return m_Max; }

	void SetType(int type) override;
	void SetName(const char* name) override;
	void SetUnit(const char* unit) override;
	void SetComment(const char* comment) override;
	void SetMin(float min) override;
	void SetDefault(float value) override;
	void SetMax(float max) override;
	void SetValueToText(IParamValueToText* converter, bool owned) override;
	// Fires the changed event once.
	void CopyFrom(const IConstParamInfo& other) override;

	// The converter a new info of the type gets when none is given; owned by the caller.
	static IParamValueToText* CreateDefaultValueToText(int type);

private:
	void CopyFieldsFrom(const IConstParamInfo& other);

	int m_Type;
	char* m_Name;
	char* m_Unit;
	char* m_Comment;
	float m_Min;
	float m_Max;
	float m_Default;
	Core::TOwnership<IParamValueToText> m_Converter;
	mutable Core::CEventProvider m_ChangedEvent;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
