select /*PRG#8428*/ *
  from (select l.id_linha_producao, l.codigo_empresa, l.descricao,
               case when l.codigo_empresa = ZELAN.PKG_ZELAN.Get_Empresa then 1 else 2 end campo_ordem
          from zelan_pcp.linha_producao l
          join zelan_fis.empresa e on l.codigo_empresa = e.codigo_empresa
         where l.Ativa = 1
           and ZELAN.PERMISSAO_EMPRESA(e.codigo_empresa) = 1
           and l.tipo_processo = 'M')
 order by campo_ordem, descricao
