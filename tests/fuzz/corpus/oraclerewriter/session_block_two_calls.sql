begin zelan.set_nls_parameters;
 zelan.pkg_zelan.set_empresa(1); end;