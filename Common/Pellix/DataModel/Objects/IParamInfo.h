// The description of a float parameter: type, name, unit, comment, range, default and the
// converter that shows its values as text.
#pragma once

#include "Pellix/DataModel/IObjectInfo.h"
#include "Pellix/DataModel/Objects/IParamValueToText.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{

// Parameter types; any other number is kept as given and shown like a real number.
enum EParamType
{
	kParamTypeBoolean = 0,
	kParamTypeInteger = 1,
	kParamTypeReal = 2,
	kParamTypeTrigger = 3
};

class IConstParamInfo : public virtual IConstObjectInfo
{
public:
	static const char* GetInterfaceID() { return "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}"; }

	virtual int GetType() const = 0;
	// Null when the parameter has no unit.
	virtual const char* GetUnit() const = 0;
	// May be null after copying from an info without a converter.
	virtual IParamValueToText* GetValueToText() const = 0;
	virtual float GetMin() const = 0;
	virtual float GetDefault() const = 0;
	virtual float GetMax() const = 0;
};

class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo
{
public:
	virtual void SetType(int type) = 0;
	void SetName(const char* name) override = 0;
	virtual void SetUnit(const char* unit) = 0;
	void SetComment(const char* comment) override = 0;
	virtual void SetMin(float min) = 0;
	virtual void SetDefault(float value) = 0;
	virtual void SetMax(float max) = 0;
	virtual void SetValueToText(IParamValueToText* converter, bool owned) = 0;
	virtual void CopyFrom(const IConstParamInfo& other) = 0;
};

} // namespace Objects
} // namespace DataModel
} // namespace Pellix
