// The interfaces through which every observable object of the data model is seen: a typed value
// with a value-changed event, the edit gesture, and (for objects) the info that describes it.
// Instantiated over float (parameters), const IFunction& (curves), const IBinaryFunction&
// (surfaces) and const char* (strings and texts).
#pragma once

#include "Pellix/Core/ICapture.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/DataModel/IObjectInfo.h"

namespace Pellix
{
namespace DataModel
{
namespace Objects
{
class IConstParamInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstStringInfo;
} // namespace Objects

template <typename T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture
{
};

template <typename T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture
{
};

template <typename T, typename Info> class TIConstCaptureObject : public virtual TIConstCaptureValue<T>
{
public:
	// The id by which a skin model is asked for this kind of object; defined for the four kinds
	// below only.
	static const char* GetInterfaceID();

	// Both return the one info of the object, which lives as long as the object.
	virtual const IConstObjectInfo& GetObjectInfo() const = 0;
	virtual const Info& GetInfo() const = 0;
};

template <typename T, typename Info>
class TICaptureObject : public virtual TIConstCaptureObject<T, Info>, public virtual TICaptureValue<T>
{
public:
	static const char* GetInterfaceID();
};

// The four kinds of objects.
typedef TIConstCaptureObject<float, Objects::IConstParamInfo> IConstCaptureParam;
typedef TICaptureObject<float, Objects::IConstParamInfo> ICaptureParam;
typedef TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo> IConstCaptureCurve;
typedef TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo> ICaptureCurve;
typedef TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo> IConstCaptureSurface;
typedef TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo> ICaptureSurface;
typedef TIConstCaptureObject<const char*, Objects::IConstStringInfo> IConstCaptureString;
typedef TICaptureObject<const char*, Objects::IConstStringInfo> ICaptureString;

template <> inline const char* IConstCaptureParam::GetInterfaceID()
{
	return "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";
}
template <> inline const char* ICaptureParam::GetInterfaceID()
{
	return "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}";
}
template <> inline const char* IConstCaptureCurve::GetInterfaceID()
{
	return "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}";
}
template <> inline const char* ICaptureCurve::GetInterfaceID()
{
	return "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}";
}
template <> inline const char* IConstCaptureSurface::GetInterfaceID()
{
	return "{72BCFC64-1048-4321-BA13-3A56808BD2F3}";
}
template <> inline const char* ICaptureSurface::GetInterfaceID()
{
	return "{98B642F9-935C-4f63-94FD-66A23E6E11B2}";
}
template <> inline const char* IConstCaptureString::GetInterfaceID()
{
	return "{30196F3F-B5D5-4571-930A-83D3F0E32D16}";
}
template <> inline const char* ICaptureString::GetInterfaceID()
{
	return "{1D41C51D-D802-4836-BFC9-14D33EDE6974}";
}

} // namespace DataModel
} // namespace Pellix
