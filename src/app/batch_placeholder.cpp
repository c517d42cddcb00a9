namespace veltran {}
